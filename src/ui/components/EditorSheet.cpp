#include "ui/components/EditorSheet.h"

#include "store/StoreContext.h"
#include "store/StoreObject.h"
#include "ui/DesktopBehaviour.h"
#include "ui/StudioStyle.h"
#include "ui/UnsavedSheets.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/FormSection.h"
#include "ui/components/Materials.h"
#include "ui/components/RecordChangesPanel.h"
#include "ui/components/StoppedLine.h"

#include "ui/components/TextLabels.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QResizeEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The sheet's title bar, on the bar material with a hairline below it.
class SheetTitleBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), barMaterialColor(palette()));
        QColor line = palette().color(QPalette::Mid);
        line.setAlphaF(0.5f);
        painter.fillRect(QRect(0, height() - 1, width(), 1), line);
    }
};

} // namespace

EditorSheet::EditorSheet(const QString& title, QSize fixedSize, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    // A sheet of fixed size offers nothing to maximise or minimise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_fixedSize = fixedSize;
    setFixedSize(fixedSize);

    auto* bar = new SheetTitleBar;
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 10, 12, 10);
    m_cancel = new QPushButton(tr("Cancel"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    m_title = new QLabel(title);
    m_title->setFont(studioFont(TextStyle::headline));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_save = new QPushButton(tr("Save"));
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setDefault(true);
    // Equal widths on both sides keep the title centred.
    const int sideWidth = std::max(m_cancel->sizeHint().width(), m_save->sizeHint().width());
    m_cancel->setMinimumWidth(sideWidth);
    m_save->setMinimumWidth(sideWidth);
    barLayout->addWidget(m_cancel);
    barLayout->addWidget(m_title, 1);
    barLayout->addWidget(m_save);

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(20, 16, 20, 20);
    contentLayout->setSpacing(18);
    m_sections = new QVBoxLayout;
    m_sections->setSpacing(18);
    contentLayout->addLayout(m_sections);
    m_validationLabel = new WrappedTextLabel;
    m_validationLabel->setObjectName(QStringLiteral("validationMessage"));
    m_validationLabel->setTextFormat(Qt::PlainText);
    QPalette red = m_validationLabel->palette();
    red.setColor(QPalette::WindowText, studioColor(StudioColor::red));
    m_validationLabel->setPalette(red);
    m_validationLabel->setContentsMargins(20, 8, 20, 12);
    m_validationLabel->hide();
    contentLayout->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(content);

    // Right under Save, outside the scrolling form, so it is in view wherever the field
    // at fault is.
    m_stoppedLine = new StoppedLine(QStringLiteral("saveStoppedLine"));
    m_stoppedLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_stoppedLine->setContentsMargins(20, 6, 12, 6);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_stoppedLine);
    // Also outside the scrolling form: what another window did to the record is in view
    // whatever part of the form is.
    m_recordChanges = new RecordChangesPanel;
    connect(m_recordChanges, &RecordChangesPanel::keepMine, this, [this](qsizetype field, const QUuid& part) {
        const qsizetype row = m_recordChanges->rowOf(field, part);
        m_following->keepMine(field, part);
        choiceMade(row);
    });
    connect(m_recordChanges, &RecordChangesPanel::useStored, this, [this](qsizetype field, const QUuid& part) {
        const qsizetype row = m_recordChanges->rowOf(field, part);
        m_following->takeStored(field, part);
        choiceMade(row);
    });
    layout->addWidget(m_recordChanges);
    // Now that Save is in the sheet, the sheet takes it as its default button (made
    // default before, it had no sheet to tell): Return goes back to Save whenever a
    // button that had the focus loses it, also after a Save that stopped at a field.
    m_save->setDefault(false);
    m_save->setDefault(true);
    // The style draws the default button as it draws a focused one: the ring shows
    // when Save itself has the focus.
    m_save->setProperty(focusRingProperty, true);
    layout->addWidget(m_scroll, 1);
    // Below the sections but outside the scrolling form, so the message is in view
    // whatever part of the form is, next to the field at fault.
    layout->addWidget(m_validationLabel);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &EditorSheet::save);
    // A quit or a window's close asks about what the sheet holds before it goes.
    UnsavedSheets::join(this);
}

QString EditorSheet::title() const
{
    return m_title->text();
}

void EditorSheet::addSection(FormSection* section)
{
    m_sections->addWidget(section);
    m_formSections.append(section);
    FormSection::alignLabelColumns(m_formSections);
}

void EditorSheet::showEvent(QShowEvent* event)
{
    // Never taller or wider than the screen it opens on: the form scrolls instead.
    if (QScreen* shownOn = screen()) {
        const QSize room = shownOn->availableGeometry().size() - QSize(8, 40);
        setFixedSize(m_fixedSize.boundedTo(room.expandedTo(QSize(200, 200))));
    }
    QDialog::showEvent(event);
    if (m_firstField && !event->spontaneous())
        m_firstField->setFocus(Qt::OtherFocusReason);
}

void EditorSheet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The choices of values take at most two fifths of the sheet below its title bar;
    // they scroll beyond that, so the form keeps room to work.
    m_recordChanges->setConflictRoom((height() - m_title->parentWidget()->height()) * 2 / 5);
}

void EditorSheet::setSaveAllowed(std::function<bool()> allowed)
{
    m_saveAllowed = std::move(allowed);
    updateSaveAllowed();
}

void EditorSheet::updateSaveAllowed()
{
    m_save->setEnabled(!recordDeleted() && (!m_saveAllowed || m_saveAllowed()));
}

void EditorSheet::valuesChanged()
{
    // Described once the change is through (the working copy follows its widget in a
    // handler of its own), and once for a burst of changes.
    if (m_choicesDue || !m_following)
        return;
    m_choicesDue = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_choicesDue = false;
            if (m_recordChanges->keepMineButton(0))
                showRecordConflicts();
        },
        Qt::QueuedConnection);
}

void EditorSheet::sayDeletedElsewhere(const QString& what)
{
    m_recordChanges->sayDeletedElsewhere(what);
}

void EditorSheet::setValidationMessage(const QString& message, QWidget* fault)
{
    m_validationMessage = message;
    m_validationLabel->setText(message);
    m_validationLabel->setVisible(!message.isEmpty());
    // The message is about the field at fault: it goes once the owner changes that field.
    disconnect(m_faultChanged);
    if (fault) {
        m_faultChanged = whenOwnerChanges(fault, [this] { setValidationMessage(QString()); });
        FormRefusals::focusField(fault);
    }
}

QMetaObject::Connection EditorSheet::whenOwnerChanges(QWidget* field, const std::function<void()>& changed)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return connect(line, &QLineEdit::textEdited, this, changed);
    if (auto* picker = qobject_cast<QComboBox*>(field))
        return connect(picker, &QComboBox::activated, this, changed);
    if (auto* text = qobject_cast<QPlainTextEdit*>(field))
        return connect(text, &QPlainTextEdit::textChanged, this, changed);
    if (auto* stepper = qobject_cast<QSpinBox*>(field))
        return connect(stepper, &QSpinBox::valueChanged, this, changed);
    if (auto* button = qobject_cast<QAbstractButton*>(field))
        return connect(button, &QAbstractButton::clicked, this, changed);
    return {};
}

void EditorSheet::save()
{
    // A field holding a refused text keeps the value it had; saving would store that one
    // as if it were typed. The field's own message says why and the line under Save
    // names it; the sheet's message stays as it is.
    if (!m_fieldsTaken.mayGoOn(QStringLiteral("Not saved")))
        return;
    if (!recordMaySave())
        return;
    if (commit())
        accept();
}

void EditorSheet::showStopped(const QString& text)
{
    m_stoppedLine->say(text);
}

bool EditorSheet::recordDeleted() const
{
    return m_record && m_record->isDeleted();
}

QStringList EditorSheet::unsavedChanges() const
{
    return m_following ? m_following->changedHere() : QStringList();
}

void EditorSheet::follow(StoreContext& store, const StoreObject* record, std::unique_ptr<RecordFollowing> following)
{
    m_following = std::move(following);
    // A record not made yet: only what the owner changed is known.
    if (!record)
        return;
    m_record = record;
    // A choice names the value its field holds now: every change of a followed field,
    // the owner's or a calculation's, describes the choices anew.
    if (m_following) {
        for (QWidget* field : m_following->widgets())
            whenFieldShowsAnother(field);
    }
    connect(&store, &StoreContext::recordsChanged, this, [this](const QList<StoreObject*>& records) {
        if (std::find(records.cbegin(), records.cend(), m_record) == records.cend())
            return;
        if (m_record->isDeleted()) {
            m_recordChanges->sayDeleted();
            updateSaveAllowed();
            return;
        }
        takeInRecordChanges();
    });
}

void EditorSheet::whenFieldShowsAnother(QWidget* field)
{
    const auto changed = [this] { valuesChanged(); };
    if (auto* line = qobject_cast<QLineEdit*>(field))
        connect(line, &QLineEdit::textChanged, this, changed);
    else if (auto* picker = qobject_cast<QComboBox*>(field))
        connect(picker, &QComboBox::currentIndexChanged, this, changed);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(field))
        connect(text, &QPlainTextEdit::textChanged, this, changed);
    else if (auto* stepper = qobject_cast<QSpinBox*>(field))
        connect(stepper, &QSpinBox::valueChanged, this, changed);
    else if (auto* button = qobject_cast<QAbstractButton*>(field); button && button->isCheckable())
        connect(button, &QAbstractButton::toggled, this, changed);
}

void EditorSheet::takeInRecordChanges()
{
    if (!m_following)
        return;
    const QStringList shownAnew = m_following->takeIn();
    if (!shownAnew.isEmpty())
        m_recordChanges->sayChanged(shownAnew);
    showRecordConflicts();
}

void EditorSheet::showRecordConflicts()
{
    const QList<RecordFollowing::Conflict> conflicts = m_following->conflicts();
    m_recordChanges->showConflicts(conflicts);
    // A Save that waited for a choice names what is still to choose, and says nothing
    // once every choice is made.
    if (m_saveWaitsForChoice) {
        m_saveWaitsForChoice = !conflicts.isEmpty();
        showStopped(choicesDue(conflicts));
    }
}

void EditorSheet::choiceMade(qsizetype row)
{
    showRecordConflicts();
    // The owner goes on with the choice that took the place of the one made, where the
    // rows were scrolled to; with every choice made, Save is next.
    if (!m_recordChanges->focusChoice(row) && m_save->isEnabled())
        m_save->setFocus(Qt::OtherFocusReason);
}

QString EditorSheet::choicesDue(const QList<RecordFollowing::Conflict>& conflicts)
{
    if (conflicts.isEmpty())
        return {};
    QStringList names;
    for (const RecordFollowing::Conflict& conflict : conflicts)
        names.append(conflict.name);
    return QStringLiteral("Not saved: choose what to keep for ") + names.join(QStringLiteral(", "));
}

bool EditorSheet::recordMaySave()
{
    if (!m_record)
        return true;
    if (m_record->isDeleted()) {
        showStopped(QStringLiteral("Not saved: deleted in another window"));
        return false;
    }
    // What another window saved in this very turn is taken in too, before anything is written.
    takeInRecordChanges();
    const QList<RecordFollowing::Conflict> conflicts = m_following ? m_following->conflicts()
                                                                   : QList<RecordFollowing::Conflict>();
    if (conflicts.isEmpty())
        return true;
    showStopped(choicesDue(conflicts));
    m_saveWaitsForChoice = true;
    if (QPushButton* keep = m_recordChanges->keepMineButton(0))
        keep->setFocus(Qt::OtherFocusReason);
    return false;
}
