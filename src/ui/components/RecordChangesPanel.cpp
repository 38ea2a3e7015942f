/*
 * Tells what another window did to the same record and asks, conflict by conflict, which version
 * to keep. showConflicts matches the questions to the rows already there by field and part, makes
 * the missing rows, drops those no longer asked and fills the rest anew. The panel decides nothing
 * itself: a click only emits keepMine or useStored, and the row stays until showConflicts comes
 * without its question. The panel hides itself when it has nothing to say, and the rows scroll
 * within the height given by setConflictRoom.
 */
#include "ui/components/RecordChangesPanel.h"

#include "ui/StudioStyle.h"
#include "ui/components/StoppedLine.h"
#include "ui/components/TextLabels.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// How much of a value the question shows before it is shortened.
constexpr qsizetype shortLength = 60;

// The value on one line: its line breaks and runs of white space made one space, its
// no-break spaces kept ("7,50 $" stays together).
QString oneLine(const QString& value)
{
    QString line;
    line.reserve(value.size());
    // A space is only remembered here and written before the next kept character, so none is left
    // at either end: " a \n b " becomes "a b".
    bool space = false;
    for (const QChar c : value) {
        const bool breaking = c.isSpace() && c != QChar::Nbsp && c.unicode() != 0x202F;
        if (breaking) {
            space = !line.isEmpty();
            continue;
        }
        if (space)
            line.append(QLatin1Char(' '));
        space = false;
        line.append(c);
    }
    return line;
}

// A value on a button stays short; the row shows it whole on demand.
QString buttonValue(const QString& value, const QFont& font)
{
    // The limit is a width in pixels, so the number of characters that fit depends on the font.
    return QFontMetrics(font).elidedText(oneLine(value), Qt::ElideRight, 160);
}

// A value within the question: on one line, and cut at a character's end with "…" when
// long.
QString shortValue(const QString& value, bool* shortened)
{
    const QString line = oneLine(value);
    // The flag is left alone here, never set to false, so that one flag can gather the outcome of
    // several values.
    if (line.size() <= shortLength)
        return line;
    *shortened = true;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
    characters.setPosition(shortLength);
    // The limit counts UTF-16 units and may fall inside a character: an emoji that takes units 59
    // and 60 is left out whole, and the cut moves back to 59.
    if (!characters.isAtBoundary())
        characters.toPreviousBoundary();
    return line.left(characters.position()) + QStringLiteral("…");
}

QLabel* wrappedLine(const QString& objectName)
{
    auto* label = new WrappedTextLabel;
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* choiceButton(const QString& objectName)
{
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    // In a dialog a push button is otherwise auto-default, and Enter could answer a question by
    // accident.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// One question with its answers. Field and part together tell which conflict it stands for, and by
// them showConflicts finds the row again.
struct RecordChangesPanel::Row : QWidget {
    qsizetype field = 0;
    QUuid part;
    // These widgets are put into the row's layout, so they are its children and go when it is
    // deleted.
    QLabel* question = nullptr;
    QLabel* whole = nullptr;
    QPushButton* keep = nullptr;
    QPushButton* use = nullptr;
    QPushButton* showWhole = nullptr;
    bool opened = false; // its values shown whole, for as long as it is asked

    bool asks(qsizetype otherField, const QUuid& otherPart) const { return field == otherField && part == otherPart; }
};

RecordChangesPanel::RecordChangesPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recordChangesPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 8);
    column->setSpacing(8);

    m_deleted = new StoppedLine(QStringLiteral("deletedElsewhereLine"));
    column->addWidget(m_deleted);

    m_changed = wrappedLine(QStringLiteral("changedElsewhereLine"));
    QPalette blue = m_changed->palette();
    // The palette is handed in as well, so the colour can suit a light or a dark one.
    blue.setColor(QPalette::WindowText, studioColor(StudioColor::blue, blue));
    m_changed->setPalette(blue);
    m_changed->hide();
    column->addWidget(m_changed);

    // The choices scroll within their room; the lines above stay in view.
    m_rowsBox = new QWidget;
    m_rowsBox->setObjectName(QStringLiteral("conflictRows"));
    m_conflictRows = new QVBoxLayout(m_rowsBox);
    // Clear of the scroll bar beside the rows.
    m_conflictRows->setContentsMargins(0, 0, 8, 0);
    m_conflictRows->setSpacing(12);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("conflictScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The rows take the viewport's width, so long texts wrap instead of running out sideways,
    // where there is no scroll bar.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_rowsBox);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which switches the filling of the background on.
    m_rowsBox->setAutoFillBackground(false);
    // Lets eventFilter see when the rows need another height.
    m_rowsBox->installEventFilter(this);
    m_scroll->hide();
    column->addWidget(m_scroll);
    updateVisibility();
}

void RecordChangesPanel::sayChanged(const QStringList& names)
{
    // Names add up over the panel's life, each once, in the order they were first told.
    for (const QString& name : names) {
        if (!m_changedNames.contains(name))
            m_changedNames.append(name);
    }
    showChanged();
}

void RecordChangesPanel::sayDeletedElsewhere(const QString& what)
{
    // The whole sentence is what is compared, so the same deletion told twice is said once.
    const QString sentence = QStringLiteral("%1 was deleted in another window.").arg(what);
    if (!m_deletedElsewhere.contains(sentence))
        m_deletedElsewhere.append(sentence);
    showChanged();
}

void RecordChangesPanel::showChanged()
{
    QStringList said;
    if (!m_changedNames.isEmpty())
        said.append(QStringLiteral("Changed in another window: ") + m_changedNames.join(QStringLiteral(", "))
                    + QLatin1Char('.'));
    // With the names Price and Notes and a deleted Client, the line reads "Changed in another
    // window: Price, Notes. Client was deleted in another window."
    said.append(m_deletedElsewhere);
    m_changed->setText(said.join(QLatin1Char(' ')));
    m_changed->setVisible(!said.isEmpty());
    updateVisibility();
}

RecordChangesPanel::Row* RecordChangesPanel::makeRow(const RecordConflict& conflict)
{
    // Only builds the row and its connections; fillRow gives it its words, and showConflicts its
    // place in the layout, which also makes it a child of the rows' box.
    auto* row = new Row;
    row->setObjectName(QStringLiteral("conflictRow"));
    row->field = conflict.field;
    row->part = conflict.part;
    auto* rowColumn = new QVBoxLayout(row);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(4);
    row->question = wrappedLine(QStringLiteral("conflictText"));
    QPalette orange = row->question->palette();
    orange.setColor(QPalette::WindowText, studioColor(StudioColor::orange, orange));
    row->question->setPalette(orange);
    rowColumn->addWidget(row->question);
    row->whole = wrappedLine(QStringLiteral("conflictWholeValues"));
    row->whole->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->whole->hide();
    rowColumn->addWidget(row->whole);

    row->keep = choiceButton(QStringLiteral("keepMineButton"));
    row->use = choiceButton(QStringLiteral("useStoredButton"));
    row->showWhole = choiceButton(QStringLiteral("showWholeButton"));
    // Copied for the click handlers, which outlive the conflict passed in by reference.
    const qsizetype field = conflict.field;
    const QUuid part = conflict.part;
    connect(row->keep, &QPushButton::clicked, this, [this, field, part] { emit keepMine(field, part); });
    connect(row->use, &QPushButton::clicked, this, [this, field, part] { emit useStored(field, part); });
    connect(row->showWhole, &QPushButton::clicked, this, [this, row] {
        const bool open = !row->opened;
        row->opened = open;
        row->whole->setVisible(open);
        row->showWhole->setText(open ? QStringLiteral("Show Less") : QStringLiteral("Show Whole"));
        if (open) {
            // Opened for reading: its top in view, once laid out.
            QMetaObject::invokeMethod(
                row,
                [this, row] {
                    // Runs later, when the row may already have been hidden by showConflicts.
                    // Since the row is also the context of the call, a deleted row drops it.
                    if (row->isVisible())
                        m_scroll->ensureWidgetVisible(row->question, 0, 0);
                },
                Qt::QueuedConnection);
        }
    });
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addWidget(row->keep);
    buttons->addWidget(row->use);
    buttons->addWidget(row->showWhole);
    buttons->addStretch(1);
    rowColumn->addLayout(buttons);
    return row;
}

void RecordChangesPanel::fillRow(Row& row, const RecordConflict& conflict)
{
    // Gathers over all values of the question whether any was cut, which decides below if Show
    // Whole is offered. Kept rows are filled again too, so each path must set the question, the
    // whole values and both answers.
    bool shortened = false;
    QString question;
    QString whole;
    using WholePart = RecordConflict::WholePart;
    switch (conflict.whole) {
    case WholePart::removedThere:
        question = QStringLiteral("%1 was removed in another window and changed here. Which do you keep?")
                       .arg(shortValue(conflict.name, &shortened));
        // Nothing is left on the other side to show, so only the value from here is given whole.
        whole = conflict.mine;
        row.use->setText(QStringLiteral("Remove %1").arg(buttonValue(conflict.name, font())));
        row.use->setToolTip(QStringLiteral("Remove %1 as the other window did.").arg(conflict.name));
        break;
    case WholePart::leftOutHere:
        // Both values go into one arg call, which replaces the markers in a single pass: a "%2"
        // inside the first value stays as it is.
        question = QStringLiteral("%1 was left out here and changed in another window (%2 there). Which do you keep?")
                       .arg(shortValue(conflict.name, &shortened), shortValue(conflict.stored, &shortened));
        whole = QStringLiteral("Saved there:\n%1").arg(conflict.stored);
        break;
    case WholePart::versions:
        question = QStringLiteral("%1: %2 here, %3 there. Which do you keep?")
                       .arg(conflict.name, shortValue(conflict.mine, &shortened),
                            shortValue(conflict.stored, &shortened));
        whole = QStringLiteral("Here:\n%1\n\nSaved there:\n%2").arg(conflict.mine, conflict.stored);
        break;
    case WholePart::none:
        // A value made of parts names only the parts that differ. For Address with a City of Rome
        // there and Oslo here, the question is "Address: City Rome there, Oslo here. Which do you
        // keep?"
        if (!conflict.differences.isEmpty()) {
            QStringList said;
            QStringList wholeValues;
            for (const RecordConflict::Difference& difference : conflict.differences) {
                said.append(QStringLiteral("%1 %2 there, %3 here")
                                .arg(difference.name, shortValue(difference.stored, &shortened),
                                     shortValue(difference.mine, &shortened)));
                wholeValues.append(QStringLiteral("%1 saved there:\n%2\n%1 here:\n%3")
                                       .arg(difference.name, difference.stored, difference.mine));
            }
            question = QStringLiteral("%1: %2. Which do you keep?").arg(conflict.name, said.join(QStringLiteral("; ")));
            whole = wholeValues.join(QStringLiteral("\n\n"));
        } else {
            question = QStringLiteral("%1 was changed here and in another window. Saved there: %2. Here: %3. "
                                      "Which do you keep?")
                           .arg(conflict.name, shortValue(conflict.stored, &shortened),
                                shortValue(conflict.mine, &shortened));
            whole = QStringLiteral("Saved there:\n%1\n\nHere:\n%2").arg(conflict.stored, conflict.mine);
        }
        break;
    }
    // A removal has already worded this button in its own case; the others offer the stored value.
    if (conflict.whole != WholePart::removedThere) {
        row.use->setText(QStringLiteral("Use %1").arg(buttonValue(conflict.stored, font())));
        row.use->setToolTip(QStringLiteral("Show %1 as the other window saved it.").arg(conflict.name));
    }
    row.question->setText(question);
    row.whole->setText(whole);
    // What was left out here has no value to keep, so the button names the thing itself.
    if (conflict.whole == WholePart::leftOutHere) {
        row.keep->setText(QStringLiteral("Leave Out %1").arg(buttonValue(conflict.name, font())));
        row.keep->setToolTip(QStringLiteral("Leave %1 out, as here.").arg(conflict.name));
    } else {
        row.keep->setText(QStringLiteral("Keep %1").arg(buttonValue(conflict.mine, font())));
        row.keep->setToolTip(QStringLiteral("Save %1 as it is here.").arg(conflict.name));
    }
    // Whole values only for what the question shortened.
    const bool open = shortened && row.opened;
    // row.opened is not reset when nothing is cut, so a row whose values grow long again comes
    // back as the owner left it.
    row.showWhole->setVisible(shortened);
    row.showWhole->setText(open ? QStringLiteral("Show Less") : QStringLiteral("Show Whole"));
    row.whole->setVisible(open);
}

void RecordChangesPanel::showConflicts(const QList<RecordConflict>& conflicts)
{
    // A question still asked keeps its row, with the focus and the place the owner
    // scrolled to; a row no longer asked goes (once the click of its own button is done),
    // and a new question takes its place in the order asked.
    QList<Row*> rows;
    for (const RecordConflict& conflict : conflicts) {
        // Each match is taken out of m_rows, so what remains there after the loop is no longer
        // asked. A second conflict with the same field and part would therefore get a row of its
        // own.
        const auto kept = std::find_if(m_rows.begin(), m_rows.end(),
                                       [&](const Row* row) { return row->asks(conflict.field, conflict.part); });
        if (kept == m_rows.end()) {
            rows.append(makeRow(conflict));
            continue;
        }
        rows.append(*kept);
        m_rows.erase(kept);
    }
    for (Row* row : std::as_const(m_rows)) {
        m_conflictRows->removeWidget(row);
        // deleteLater waits for the event loop, so the row is hidden at once.
        row->hide();
        row->deleteLater();
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Only rows out of place are moved. If A and C are left and the order asked is C, A, then
        // C moves to the front and A already stands right. A new row has the index -1 and is
        // inserted.
        if (m_conflictRows->indexOf(rows[i]) == i)
            continue;
        m_conflictRows->removeWidget(rows[i]);
        m_conflictRows->insertWidget(int(i), rows[i]);
    }
    m_rows = rows;
    // Rows and conflicts have the same length and order here, so one index serves both.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        fillRow(*m_rows[i], conflicts[i]);
    m_scroll->setVisible(!m_rows.isEmpty());
    updateVisibility();
    // Comes last, as the height depends on the texts just filled in.
    fitScroll();
}

qsizetype RecordChangesPanel::rowOf(qsizetype field, const QUuid& part) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->asks(field, part))
            return i;
    }
    // Tells that no such question is asked.
    return -1;
}

bool RecordChangesPanel::focusChoice(qsizetype row)
{
    // Tells the caller that no question is left to take the focus.
    if (m_rows.isEmpty())
        return false;
    // An index past the end goes to the last row: after the answer to row 2 of three, two rows are
    // left and row 1 gets the focus. A negative index goes to the first.
    Row* next = m_rows[std::clamp<qsizetype>(row, 0, m_rows.size() - 1)];
    next->keep->setFocus(Qt::OtherFocusReason);
    // In view with its question, once the rows are laid out without the one answered.
    QMetaObject::invokeMethod(
        next,
        [this, next] {
            if (next->isVisible())
                m_scroll->ensureWidgetVisible(next, 0, 0);
        },
        Qt::QueuedConnection);
    return true;
}

void RecordChangesPanel::sayDeleted()
{
    m_deleted->say(
        QStringLiteral("Deleted in another window: nothing here can be saved. Cancel closes this sheet."));
    // The panel shows as soon as this line has text, even without any conflict.
    updateVisibility();
}

void RecordChangesPanel::setConflictRoom(int height)
{
    // A negative height counts as no room.
    m_room = std::max(0, height);
    fitScroll();
}

// Only asks for a new fit and lets the event pass. The fit is queued because a filter sees an
// event before the widget does, so the rows are not yet laid out at this point.
bool RecordChangesPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The rows' height changes as they are filled, opened or wrapped anew.
    if (watched == m_rowsBox && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        QMetaObject::invokeMethod(this, &RecordChangesPanel::fitScroll, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void RecordChangesPanel::fitScroll()
{
    // Without rows the scroll area is hidden, and its height does not matter.
    if (m_rows.isEmpty())
        return;
    // As tall as the rows at the width they have, up to the room given.
    const int width = std::max(1, m_scroll->viewport()->width());
    // Wrapped texts grow taller as they get narrower, so the height is asked for at the present
    // width.
    const int wanted = m_rowsBox->hasHeightForWidth() ? m_rowsBox->heightForWidth(width)
                                                      : m_rowsBox->sizeHint().height();
    // Rows that want 300 in a room of 200 get 200 and scroll.
    const int height = std::min(wanted, m_room);
    // Setting the height can lead to another layout and so back here; doing nothing when it
    // already fits ends that round. The minimum is compared too, as a height may match without
    // having been fixed.
    if (m_scroll->height() != height || m_scroll->minimumHeight() != height)
        m_scroll->setFixedHeight(height);
}

QLabel* RecordChangesPanel::conflictText(qsizetype row) const
{
    // Rows count from 0, in the order of the conflicts last shown; past the last one there is no
    // label.
    return row < m_rows.size() ? m_rows[row]->question : nullptr;
}

QLabel* RecordChangesPanel::wholeValues(qsizetype row) const
{
    return row < m_rows.size() ? m_rows[row]->whole : nullptr;
}

QPushButton* RecordChangesPanel::keepMineButton(qsizetype row) const
{
    return row < m_rows.size() ? m_rows[row]->keep : nullptr;
}

QPushButton* RecordChangesPanel::useStoredButton(qsizetype row) const
{
    return row < m_rows.size() ? m_rows[row]->use : nullptr;
}

QPushButton* RecordChangesPanel::showWholeButton(qsizetype row) const
{
    return row < m_rows.size() ? m_rows[row]->showWhole : nullptr;
}

void RecordChangesPanel::updateVisibility()
{
    // Asks isHidden, not isVisible: a child of a hidden panel is never visible, so the panel could
    // not come back by itself.
    setVisible(!m_changed->isHidden() || !m_rows.isEmpty() || !m_deleted->text().isEmpty());
}
