#pragma once

// The designer's list of layers: its rows (one per element, in list order) and how a
// row is drawn.

#include "services/design/DesignerState.h"
#include "ui/components/RecordRowDelegate.h"

#include <QAbstractListModel>
#include <QList>
#include <QUuid>

#include <functional>

// The layer list's rows: one per element, in list order. Reordering by drag and drop
// arrives as moveRows, which hands the move to the screen; the rows then follow the
// screen's list.
class DesignerLayerModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1, // QUuid
        KindTextRole,              // "Rectangle", "Uploadedartwork"
        SymbolRole,                // "rectangle"
        HiddenRole,
        LockedRole,
    };

    using MoveRequest = std::function<void(QList<qsizetype> rows, qsizetype destination)>;
    explicit DesignerLayerModel(MoveRequest moveRequest, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;

    // Takes the screen's list, telling the views exactly what changed: rows whose
    // element changed, one row inserted, removed or moved; a reset for anything else.
    void setElements(const QList<DesignElementDTO>& elements);
    const QList<DesignElementDTO>& elements() const { return m_elements; }
    int rowOf(const QUuid& id) const;

    // The symbol of a kind: "textformat", "rectangle", "circle", "line.diagonal", "photo".
    static QString symbol(DesignElementKind kind);
    // The kind's raw text with only its first letter in upper case.
    static QString kindText(DesignElementKind kind);

private:
    MoveRequest m_moveRequest;
    QList<DesignElementDTO> m_elements;
};

// One layer row: the kind's symbol (dimmed when hidden), the name over the kind, and
// at the trailing end a lock when locked and a struck eye when hidden.
class DesignerLayerDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    using RecordRowDelegate::RecordRowDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int symbolSize = 18;
};
