/*
 * Holds the model behind the layer list and the painting of its rows. The model keeps its own copy
 * of the elements, and setElements() alone changes it: a drag reaches moveRows(), which merely
 * passes the wish on, and the new order is expected back through setElements(). That method
 * compares old and new by id and announces the narrowest change that fits, so views can keep their
 * selection and position where a reset would lose them. The delegate gets what it draws through
 * the roles of data().
 */
#include "ui/screens/designer/DesignerLayerList.h"

#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/TextLabels.h"

#include <QPainter>

#include <algorithm>

// ---------------------------------------------------------------------------
// DesignerLayerModel

DesignerLayerModel::DesignerLayerModel(MoveRequest moveRequest, QObject* parent)
    : QAbstractListModel(parent)
    , m_moveRequest(std::move(moveRequest))
{
}

int DesignerLayerModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a row reports no children of its own.
    return parent.isValid() ? 0 : int(m_elements.size());
}

QString DesignerLayerModel::symbol(DesignElementKind kind)
{
    switch (kind) {
    case DesignElementKind::text:
        return QStringLiteral("textformat");
    case DesignElementKind::rectangle:
        return QStringLiteral("rectangle");
    case DesignElementKind::ellipse:
        return QStringLiteral("circle");
    case DesignElementKind::line:
        return QStringLiteral("line.diagonal");
    case DesignElementKind::uploadedArtwork:
        return QStringLiteral("photo");
    }
    return QString();
}

QString DesignerLayerModel::kindText(DesignElementKind kind)
{
    // Only the first letter ends up as a capital, however the raw value is written.
    const QString raw = rawValue(kind);
    return raw.left(1).toUpper() + raw.mid(1).toLower();
}

QVariant DesignerLayerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_elements.size())
        return {};
    const DesignElementDTO& element = m_elements.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return element.name;
    case Qt::AccessibleTextRole: {
        QString text = element.name + QStringLiteral(", ") + kindText(element.kind);
        if (element.isLocked)
            text += QStringLiteral(", locked");
        if (element.isHidden)
            text += QStringLiteral(", hidden");
        return text;
    }
    case IdRole:
        return element.id;
    case KindTextRole:
        return kindText(element.kind);
    case SymbolRole:
        return symbol(element.kind);
    case HiddenRole:
        return element.isHidden;
    case LockedRole:
        return element.isLocked;
    default:
        return {};
    }
}

Qt::ItemFlags DesignerLayerModel::flags(const QModelIndex& index) const
{
    // Rows are dragged; drops land between rows (the list itself takes them).
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

// Checks the range and hands the wish to the callback; m_elements stays as it is, and the move is
// announced only when setElements() brings the new order. The destination counts rows before the
// move, with the row count meaning the end: taking the first of four rows to the bottom is row 0,
// count 1, destination 4. True says that the arguments were valid, not that the order has changed.
bool DesignerLayerModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                  const QModelIndex& destinationParent, int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || count <= 0 || sourceRow < 0
        || sourceRow + count > m_elements.size() || destinationChild < 0 || destinationChild > m_elements.size())
        return false;
    QList<qsizetype> rows;
    for (int row = sourceRow; row < sourceRow + count; ++row)
        rows.append(row);
    if (m_moveRequest)
        m_moveRequest(rows, destinationChild);
    return true;
}

int DesignerLayerModel::rowOf(const QUuid& id) const
{
    for (qsizetype row = 0; row < m_elements.size(); ++row) {
        if (m_elements.at(row).id == id)
            return int(row);
    }
    return -1;
}

void DesignerLayerModel::setElements(const QList<DesignElementDTO>& elements)
{
    // This is a reference to m_elements, so each comparison has to be done before the assignment;
    // afterwards it shows the new list.
    const QList<DesignElementDTO>& old = m_elements;
    const qsizetype oldCount = old.size();
    const qsizetype newCount = elements.size();
    // Compares a run of ids in two lists, each from its own start. An empty run counts as equal,
    // which is what lets a row added or removed at the very end pass.
    const auto sameIDs = [](const QList<DesignElementDTO>& a, qsizetype aFrom, const QList<DesignElementDTO>& b,
                            qsizetype bFrom, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i) {
            if (a.at(aFrom + i).id != b.at(bFrom + i).id)
                return false;
        }
        return true;
    };
    // The first position whose id differs.
    qsizetype first = 0;
    while (first < std::min(oldCount, newCount) && old.at(first).id == elements.at(first).id)
        ++first;

    // Here the ids agree in number and order, so only the contents can differ.
    if (oldCount == newCount && first == oldCount) {
        // The same rows: tell the views which changed.
        qsizetype from = 0;
        while (from < newCount && old.at(from) == elements.at(from))
            ++from;
        // Nothing differs at all, so no signal is sent and the views have nothing to redraw.
        if (from == newCount)
            return;
        qsizetype to = newCount - 1;
        // This needs no lower bound: the row at from differs, so the loop stops there at the
        // latest. Unchanged rows between the two ends are announced along with the others.
        while (old.at(to) == elements.at(to))
            --to;
        m_elements = elements;
        emit dataChanged(index(int(from)), index(int(to)));
        return;
    }
    // One row added. From A B C to A X B C, first is 1, and the old ids from 1 must equal the new
    // ones from 2, here B C.
    if (newCount == oldCount + 1 && sameIDs(old, first, elements, first + 1, oldCount - first)) {
        beginInsertRows({}, int(first), int(first));
        // The list is exchanged between the two calls because views may ask for the row count in
        // both, and expect the old one before and the new one after.
        m_elements = elements;
        endInsertRows();
        return;
    }
    // One row removed, the mirror image. From A B C to A C, first is 1, and the old ids from 2
    // must equal the new ones from 1, here C.
    if (newCount + 1 == oldCount && sameIDs(old, first + 1, elements, first, newCount - first)) {
        beginRemoveRows({}, int(first), int(first));
        m_elements = elements;
        endRemoveRows();
        return;
    }
    if (newCount == oldCount) {
        qsizetype last = newCount - 1;
        // The ids at first differ, so the loop stops there at the latest. The lists now differ
        // only from first to last.
        while (old.at(last).id == elements.at(last).id)
            --last;
        const qsizetype span = last - first;
        // From A B C D to A C D B, first is 1 and last is 3: B has gone to the end, and C D have
        // moved up by one. The move is then from row 1 to destination 4.
        if (old.at(first).id == elements.at(last).id && sameIDs(old, first + 1, elements, first, span)) {
            // One row moved down; the destination counts rows before the move.
            beginMoveRows({}, int(first), int(first), {}, int(last + 1));
            m_elements = elements;
            endMoveRows();
            return;
        }
        // One row moved up. From A B C D to A D B C, D goes from row 3 to destination 1. When a
        // single id was replaced, first equals last and neither test matches, so beginMoveRows is
        // not called with a destination it would refuse.
        if (old.at(last).id == elements.at(first).id && sameIDs(old, first, elements, first + 1, span)) {
            beginMoveRows({}, int(last), int(last), {}, int(first));
            m_elements = elements;
            endMoveRows();
            return;
        }
    }
    // Everything else, such as several rows moved at once or an id replaced, is announced as a
    // whole new list.
    beginResetModel();
    m_elements = elements;
    endResetModel();
}

// ---------------------------------------------------------------------------
// DesignerLayerDelegate

void DesignerLayerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // The background goes first, as the rest is painted over it, and it yields the colours used
    // for the icons and texts.
    const RowColors colors = paintBackground(painter, option, index);
    const QRect content = contentRect(option);
    const bool hidden = index.data(DesignerLayerModel::HiddenRole).toBool();
    const bool locked = index.data(DesignerLayerModel::LockedRole).toBool();
    constexpr int gap = 8;
    const qreal ratio = painter->device()->devicePixelRatioF();
    const auto drawSymbol = [&](const QString& name, int left, const QColor& color) {
        const QPixmap pixmap = symbolPixmap(name, symbolSize, color, ratio);
        painter->drawPixmap(left, content.center().y() - symbolSize / 2, pixmap);
    };
    const bool leftToRight = option.direction == Qt::LeftToRight;
    // Turns a distance from the side where reading starts into a left edge. QRect::right() is the
    // last pixel inside, hence the + 1: with content from 0 to 199, an offset of 0 and a width of
    // 16 give 0 from left to right and 184 from right to left.
    const auto leading = [&](int offset, int width) {
        return leftToRight ? content.left() + offset : content.right() + 1 - offset - width;
    };

    drawSymbol(index.data(DesignerLayerModel::SymbolRole).toString(), leading(0, symbolSize),
               hidden ? colors.secondary : colors.primary);
    int trailingWidth = 0;
    // Sets the marks one by one from the far edge inwards, with trailingWidth as the space used so
    // far. With symbols of 16, the first begins 16 from the edge and the second 16 + 4 + 16 = 36
    // from it.
    const auto addTrailing = [&](const QString& name) {
        trailingWidth += symbolSize;
        drawSymbol(name, leftToRight ? content.right() + 1 - trailingWidth : content.left() + trailingWidth - symbolSize,
                   colors.secondary);
        trailingWidth += gap / 2;
    };
    if (hidden)
        addTrailing(QStringLiteral("eye.slash"));
    if (locked)
        addTrailing(QStringLiteral("lock.fill"));

    const int textStart = symbolSize + gap;
    // trailingWidth already ends with half a gap, so the other half makes a full one between text
    // and marks. Without marks the text gets the whole remaining width.
    const int textWidth = content.width() - textStart - (trailingWidth ? trailingWidth + gap / 2 : 0);
    const QFont body = studioFont(TextStyle::body);
    const QFont caption = studioFont(TextStyle::caption);
    const int nameHeight = textLineHeight(body);
    const int kindHeight = textLineHeight(caption);
    // Both lines and the 2 between them are centred as one block.
    const int top = content.center().y() - (nameHeight + 2 + kindHeight) / 2;
    const int left = leading(textStart, textWidth);
    drawLine(painter, option, QRect(left, top, textWidth, nameHeight), index.data(Qt::DisplayRole).toString(), body,
             colors.primary);
    drawLine(painter, option, QRect(left, top + nameHeight + 2, textWidth, kindHeight),
             index.data(DesignerLayerModel::KindTextRole).toString(), caption, colors.secondary);
}

QSize DesignerLayerDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    const int text = textLineHeight(studioFont(TextStyle::body)) + 2 + textLineHeight(studioFont(TextStyle::caption));
    // The height rests on the same two fonts and the same 2 between the lines as paint(), so a
    // change to one has to be made in the other. The taller of text and symbol decides.
    return {1, 2 * verticalPadding + std::max(text, symbolSize)};
}
