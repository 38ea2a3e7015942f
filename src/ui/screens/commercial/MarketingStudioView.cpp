/*
 * Keeps a product name, a category and a channel in one state struct and rewrites a read-only text
 * whenever one of them changes. Data runs one way: a control's signal stores its value in the
 * state, then refresh() makes the draft again and shows it. The setters go through the controls
 * instead of writing the state, so typing and calling a setter take the same path. The constructor
 * gives the controls their starting values before connecting them and calls refresh() itself once
 * everything exists.
 */
#include "ui/screens/commercial/MarketingStudioView.h"

#include "ui/DesktopBehaviour.h"
#include "ui/StudioStyle.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/Materials.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/commercial/CommercialComponents.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

MarketingStudioView::MarketingStudioView(QWidget* parent)
    : QWidget(parent)
{
    m_badge = new StatusBadge(rawValue(m_state.channel), studioColor(StudioColor::purple, palette()));
    m_badge->setObjectName(QStringLiteral("channelBadge"));
    auto* header = new PageHeader(QStringLiteral("Marketing Studio"),
                                  QStringLiteral("Turn completed projects into sales copy without auto-publishing anything."),
                                  m_badge);
    QVBoxLayout* column = commercialPageColumn(this, header, QStringLiteral("marketingStudioScrollArea"));

    auto* form = new FormSection(QStringLiteral("Marketing Source"));
    m_productField = textField(m_state.productName, QStringLiteral("productNameField"));
    form->addRow(QStringLiteral("Product name"), m_productField);
    m_categoryPicker = rawValuePicker<CommercialBusinessCategory>(QStringLiteral("marketingCategoryPicker"));
    // Done before the picker is connected: a change signalled now would run refresh() while the
    // editor is still null.
    pickCase(m_categoryPicker, m_state.category);
    form->addRow(QStringLiteral("Category"), m_categoryPicker);
    m_channelPicker = rawValuePicker<SalesChannel>(QStringLiteral("marketingChannelPicker"));
    pickCase(m_channelPicker, m_state.channel);
    form->addRow(QStringLiteral("Channel"), m_channelPicker);
    column->addWidget(form);

    // The text is always the one made from the inputs: the owner selects and copies
    // from it (mouse or keyboard) but cannot change it.
    auto* panel = new ThinMaterialPanel(8);
    panel->setObjectName(QStringLiteral("draftPanel"));
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(8, 8, 8, 8);
    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(QStringLiteral("draftEditor"));
    m_editor->setAccessibleName(QStringLiteral("Marketing draft"));
    // Making the editor read-only also resets its interaction flags, so the flags that add
    // selection by keyboard have to be set after it.
    m_editor->setReadOnly(true);
    m_editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab moves on to the next control, so the keyboard owner is not held in the text.
    m_editor->setTabChangesFocus(true);
    m_editor->setFocusPolicy(Qt::StrongFocus);
    m_editor->setFrameShape(QFrame::NoFrame);
    // Frameless on the panel, so the focus is shown by the ring around it.
    m_editor->setProperty(focusRingProperty, true);
    // Only the base colour is cleared, so the panel's material shows behind the text while the
    // other colours stay as they were.
    QPalette transparentBase = m_editor->palette();
    transparentBase.setColor(QPalette::Base, Qt::transparent);
    m_editor->setPalette(transparentBase);
    // The system's fixed-width font comes with its own size; it takes the body size to match the
    // rest of the page.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(studioFont(TextStyle::body).pointSizeF());
    m_editor->setFont(mono);
    m_editor->setMinimumHeight(editorMinimumHeight);
    m_editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    panelColumn->addWidget(m_editor);
    column->addWidget(panel);
    column->addStretch(1);

    connect(m_productField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_state.productName = text;
        refresh();
    });
    connect(m_categoryPicker, &QComboBox::currentIndexChanged, this, [this] {
        m_state.category = pickedCase<CommercialBusinessCategory>(m_categoryPicker);
        refresh();
    });
    connect(m_channelPicker, &QComboBox::currentIndexChanged, this, [this] {
        m_state.channel = pickedCase<SalesChannel>(m_channelPicker);
        refresh();
    });
    refresh();
}

// Works from the state, not from the editor's text, so it can be called at any time and gives a
// new draft on each call.
MarketingAssetDraft MarketingStudioView::draft() const
{
    return MarketingStudioDraftService().draft(m_state.productName, m_state.category, m_state.channel);
}

// The headings are written whatever the draft holds: without keywords the "Keywords:" heading
// stays with an empty line under it. Keywords "a" and "b" read "a, b".
QString MarketingStudioView::draftText(const MarketingAssetDraft& draft)
{
    return draft.title + QStringLiteral("\n\n") + draft.description + QStringLiteral("\n\nKeywords:\n")
        + draft.keywords.join(QStringLiteral(", ")) + QStringLiteral("\n\nSocial Caption:\n") + draft.socialCaption
        + QStringLiteral("\n\nOutreach:\n") + draft.outreachMessage + QStringLiteral("\n\nReorder Reminder:\n")
        + draft.reorderReminder;
}

// Setting the text moves the cursor to the end and clears the undo history, so a name already
// shown is left alone. A new one reaches the state through textChanged.
void MarketingStudioView::setProductName(const QString& name)
{
    if (m_productField->text() != name)
        m_productField->setText(name);
}

// The state is written by the picker's handler, not here, so the picker and the state cannot come
// apart.
void MarketingStudioView::setCategory(CommercialBusinessCategory category)
{
    pickCase(m_categoryPicker, category);
}

void MarketingStudioView::setChannel(SalesChannel channel)
{
    pickCase(m_channelPicker, channel);
}

void MarketingStudioView::refresh()
{
    // The badge's own colour is handed back, so only its text changes.
    m_badge->setStatus(rawValue(m_state.channel), m_badge->color());
    const QString text = draftText(draft());
    // Replacing the text drops the selection and the cursor position, so an unchanged draft leaves
    // both in place for an owner about to copy.
    if (m_editor->toPlainText() != text)
        m_editor->setPlainText(text);
}
