#include "ui/components/RecordChangesPanel.h"

#include "ui/StudioStyle.h"
#include "ui/components/StoppedLine.h"
#include "ui/components/TextLabels.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A value on a button stays short; the row above it shows it whole.
QString shortValue(const QString& value, const QFont& font)
{
    return QFontMetrics(font).elidedText(value.simplified(), Qt::ElideRight, 160);
}

QLabel* wrappedLine(const QString& objectName)
{
    auto* label = new WrappedTextLabel;
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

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
    blue.setColor(QPalette::WindowText, studioColor(StudioColor::blue, blue));
    m_changed->setPalette(blue);
    m_changed->hide();
    column->addWidget(m_changed);

    m_conflictRows = new QVBoxLayout;
    m_conflictRows->setContentsMargins(0, 0, 0, 0);
    m_conflictRows->setSpacing(8);
    column->addLayout(m_conflictRows);
    updateVisibility();
}

void RecordChangesPanel::sayChanged(const QStringList& names)
{
    for (const QString& name : names) {
        if (!m_changedNames.contains(name))
            m_changedNames.append(name);
    }
    m_changed->setText(QStringLiteral("Changed in another window: ") + m_changedNames.join(QStringLiteral(", "))
                       + QLatin1Char('.'));
    m_changed->setVisible(!m_changedNames.isEmpty());
    updateVisibility();
}

void RecordChangesPanel::showConflicts(const QList<RecordFollowing::Conflict>& conflicts)
{
    for (QWidget* row : std::as_const(m_rows))
        row->deleteLater();
    m_rows.clear();
    for (const RecordFollowing::Conflict& conflict : conflicts) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("conflictRow"));
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(4);
        QLabel* what = wrappedLine(QStringLiteral("conflictText"));
        what->setText(QStringLiteral("%1 was changed here and in another window. Saved there: %2. Here: %3. "
                                     "Which do you keep?")
                          .arg(conflict.name, conflict.stored, conflict.mine));
        QPalette orange = what->palette();
        orange.setColor(QPalette::WindowText, studioColor(StudioColor::orange, orange));
        what->setPalette(orange);
        rowColumn->addWidget(what);

        auto* keep = new QPushButton(QStringLiteral("Keep %1").arg(shortValue(conflict.mine, font())));
        keep->setObjectName(QStringLiteral("keepMineButton"));
        keep->setAutoDefault(false);
        keep->setToolTip(QStringLiteral("Save %1 as it is here.").arg(conflict.name));
        auto* use = new QPushButton(QStringLiteral("Use %1").arg(shortValue(conflict.stored, font())));
        use->setObjectName(QStringLiteral("useStoredButton"));
        use->setAutoDefault(false);
        use->setToolTip(QStringLiteral("Show %1 as the other window saved it.").arg(conflict.name));
        const qsizetype field = conflict.field;
        connect(keep, &QPushButton::clicked, this, [this, field] { emit keepMine(field); });
        connect(use, &QPushButton::clicked, this, [this, field] { emit useStored(field); });
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(8);
        buttons->addWidget(keep);
        buttons->addWidget(use);
        buttons->addStretch(1);
        rowColumn->addLayout(buttons);

        m_conflictRows->addWidget(row);
        m_rows.append(row);
    }
    updateVisibility();
}

void RecordChangesPanel::sayDeleted()
{
    m_deleted->say(
        QStringLiteral("Deleted in another window: nothing here can be saved. Cancel closes this sheet."));
    updateVisibility();
}

QPushButton* RecordChangesPanel::keepMineButton(qsizetype row) const
{
    return row < m_rows.size() ? m_rows[row]->findChild<QPushButton*>(QStringLiteral("keepMineButton")) : nullptr;
}

QPushButton* RecordChangesPanel::useStoredButton(qsizetype row) const
{
    return row < m_rows.size() ? m_rows[row]->findChild<QPushButton*>(QStringLiteral("useStoredButton")) : nullptr;
}

void RecordChangesPanel::updateVisibility()
{
    setVisible(!m_changedNames.isEmpty() || !m_rows.isEmpty() || !m_deleted->text().isEmpty());
}
