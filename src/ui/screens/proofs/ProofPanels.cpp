/*
 * Builds the two panels of an order's proof screen and the view that places them beside or above
 * each other. Each panel reads the order, and its proofs or checklist, while it is constructed and
 * turns them into labels, badges and boxes. What the owner does afterwards leaves as signals: the
 * panels write nothing into the records themselves. The colours and symbols of states come from
 * the ProofColors functions, and the boxes share PanelBox for their background and column.
 * ProofsDetailView takes both finished panels and picks the direction from its width on each
 * resize.
 */
#include "ui/screens/proofs/ProofPanels.h"

#include "core/CalendarDates.h"
#include "models/Customer.h"
#include "services/proofs/ProofProductionService.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/FactsGrid.h"
#include "ui/components/FormControls.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/InfoRow.h"
#include "ui/components/Materials.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

QLabel* headingLabel(const QString& text)
{
    return plainLabel(text, studioFont(TextStyle::headline));
}

// A row of buttons that wraps into more rows, columns of equal width, when the panel
// is too narrow for all of them side by side.
QWidget* buttonRow(const QList<QPushButton*>& buttons)
{
    // The widest button sets the column width handed to the grid, so that no caption is cut: for
    // hints of 90, 120 and 100 pixels it is 120. An empty list leaves it at 0.
    int widest = 0;
    for (QPushButton* button : buttons) {
        button->setAutoDefault(false);
        widest = std::max(widest, button->sizeHint().width());
    }
    auto* row = new QWidget;
    auto* grid = new AdaptiveGridLayout(widest, 8, row);
    grid->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* button : buttons)
        grid->addWidget(button);
    return row;
}

// A panel's column, 14 points between its parts, opening with its section header.
QVBoxLayout* panelColumn(QWidget* panel, const QString& title, const QString& subtitle, QLabel*& subtitleLabel)
{
    // Becomes the panel's own layout, so the panel must not have one yet. The caller goes on
    // adding its boxes below the header.
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    QWidget* header = sectionHeader(title, subtitle);
    // The label is found by the object name that sectionHeader() gives it. The two names must stay
    // the same, or the panel's subtitle pointer ends up null.
    subtitleLabel = header->findChild<QLabel*>(QStringLiteral("sectionSubtitle"));
    column->addWidget(header);
    return column;
}

// The symbol is a square as high as a line of `font`, and the fixed size keeps the texts beside it
// aligned from row to row. `ratio` is the screen's pixel ratio, needed for a sharp picture.
QLabel* symbolLabel(const QString& systemImage, const QColor& color, const QFont& font, qreal ratio)
{
    auto* label = new QLabel;
    const int side = QFontMetrics(font).height();
    label->setPixmap(symbolPixmap(systemImage, side, color, ratio));
    label->setFixedSize(side, side);
    return label;
}

} // namespace

namespace ProofColors {

// Takes an optional because an order may have no proof: the panel then passes nullopt and gets the
// same muted colour as a draft.
QColor proofStatusColor(std::optional<ProofRecordStatus> status)
{
    if (!status)
        return secondaryTextColor(QApplication::palette());
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a status is added. Changes requested and declined share orange, as both are answers
    // other than an approval.
    switch (*status) {
    case ProofRecordStatus::draft:
        return secondaryTextColor(QApplication::palette());
    case ProofRecordStatus::ready:
        return studioColor(StudioColor::indigo);
    case ProofRecordStatus::sent:
        return studioColor(StudioColor::blue);
    case ProofRecordStatus::changesRequested:
    case ProofRecordStatus::declined:
        return studioColor(StudioColor::orange);
    case ProofRecordStatus::approved:
        return studioColor(StudioColor::green);
    }
    // Reached only by a value that is none of the enumerators named above.
    return secondaryTextColor(QApplication::palette());
}

// One item, recognised by its exact title, shows a live state taken from the order; the others
// show just whether they are required. A required item gets a plain circle, an optional one a
// dashed circle. If the title is reworded where the checklist is made, the approval item falls
// back to those circles without any error.
QString checklistSymbol(const ProductionChecklistItem& item, const CustomerOrder& order)
{
    if (item.title == QLatin1String("Proof approved"))
        return order.proofApprovalStatus() == ProofApprovalStatus::approved
            ? QStringLiteral("checkmark.circle.fill")
            : QStringLiteral("exclamationmark.circle.fill");
    return item.isRequired ? QStringLiteral("circle") : QStringLiteral("circle.dashed");
}

// Makes the same title test as checklistSymbol(), and the two must change together so that symbol
// and colour agree. An approved proof is a green check mark, any other approval state an orange
// exclamation mark. Among the rest, required items are muted and optional ones blue.
QColor checklistColor(const ProductionChecklistItem& item, const CustomerOrder& order)
{
    if (item.title == QLatin1String("Proof approved"))
        return studioColor(order.proofApprovalStatus() == ProofApprovalStatus::approved ? StudioColor::green
                                                                                         : StudioColor::orange);
    return item.isRequired ? secondaryTextColor(QApplication::palette()) : studioColor(StudioColor::blue);
}

} // namespace ProofColors

// ---------------------------------------------------------------------------
// PanelBox and the section header

PanelBox::PanelBox(Fill fill, int inset, int spacing, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
{
    // `inset` applies to all four sides and `spacing` lies between the parts that callers add
    // through column().
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(inset, inset, inset, inset);
    m_column->setSpacing(spacing);
}

void PanelBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    constexpr qreal radius = 8;
    // The thin material has its own painting routine; the other fills share the outlined panel
    // below.
    if (m_fill == Fill::thinMaterial) {
        paintThinMaterial(painter, rect(), palette(), radius);
        return;
    }
    // The outline is the text colour at 12 percent opacity, so it follows the palette and stays
    // faint on light and dark backgrounds alike.
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.12);
    // controlBackground takes the palette's Base, the colour of text fields, and the remaining
    // fill takes Window.
    paintRoundedPanel(painter, rect(), radius, edge,
                      palette().color(m_fill == Fill::controlBackground ? QPalette::Base : QPalette::Window));
}

// Returns a widget without a parent, which belongs to the caller until it is put into a layout.
QWidget* sectionHeader(const QString& title, const QString& subtitle)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* titleLabel = plainLabel(title, studioFont(TextStyle::title2, QFont::Bold));
    auto* subtitleLabel = secondaryLabel(subtitle);
    // panelColumn() looks the label up by this name.
    subtitleLabel->setObjectName(QStringLiteral("sectionSubtitle"));
    row->addWidget(titleLabel, 0, Qt::AlignVCenter);
    // The stretch pushes the subtitle to the trailing edge.
    row->addStretch(1);
    row->addWidget(subtitleLabel, 0, Qt::AlignVCenter);
    return header;
}

// ---------------------------------------------------------------------------
// ProofPanel

ProofPanel::ProofPanel(CustomerOrder& order, const QList<ProofRecord*>& proofs, const QString& approvalTerms,
                       QWidget* parent)
    : QWidget(parent)
    , m_latest(proofs.isEmpty() ? nullptr : proofs.front())
{
    // `proofs` must come latest first: the first one becomes m_latest and decides the badge, the
    // message, the response and which buttons work. With an empty list m_latest is null, and the
    // code below tests for that before each use. The pointer is kept, not a copy.
    setObjectName(QStringLiteral("proofPanel"));
    // The subtitle is the order's approval status, while the badge below shows the status of the
    // latest proof itself when there is one.
    QVBoxLayout* column = panelColumn(this, QStringLiteral("Customer Proof"), rawValue(order.proofApprovalStatus()), m_subtitle);

    // The message box: the proof's state, its message and the terms.
    auto* message = new PanelBox(PanelBox::Fill::controlBackground, 14, 10);
    auto* stateRow = new QHBoxLayout;
    stateRow->setSpacing(8);
    if (m_latest) {
        m_badge = new StatusBadge(rawValue(m_latest->status()), ProofColors::proofStatusColor(m_latest->status()));
        m_revision = secondaryLabel(m_latest->displayRevision());
    } else {
        // The text still names the order's approval status, but nullopt keeps the colour muted
        // whatever that status is.
        m_badge = new StatusBadge(rawValue(order.proofApprovalStatus()), ProofColors::proofStatusColor(std::nullopt));
        m_revision = secondaryLabel(QStringLiteral("No proof"));
    }
    stateRow->addWidget(m_badge, 0, Qt::AlignVCenter);
    stateRow->addStretch(1);
    stateRow->addWidget(m_revision, 0, Qt::AlignVCenter);
    message->column()->addLayout(stateRow);

    // Tall enough for a whole generated message, taller for a long one.
    m_message = new GrowingTextEdit(16, 30);
    m_message->setObjectName(QStringLiteral("proofMessageEditor"));
    m_message->setAccessibleName(QStringLiteral("Proof message"));
    m_message->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_message->setMinimumHeight(220);
    // Filled before the connection below is made, because textChanged is also emitted when code
    // sets the text. In the other order, opening the panel would already report an edit.
    m_message->setPlainText(m_latest ? m_latest->proofMessage() : ProofProductionService::proofMessage(order));
    // Without a proof the message is only what a new proof would say: there is
    // nowhere to keep an edit, so none is taken.
    m_message->setReadOnly(!m_latest);
    // Sends the whole text after every change, not the difference, so the receiver can store it as
    // it comes. Any later setPlainText() on the editor would be reported in the same way.
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] { emit messageEdited(m_message->toPlainText()); });
    message->column()->addWidget(m_message);

    m_terms = wrappingLabel(approvalTerms, studioFont(TextStyle::callout), false);
    m_terms->setObjectName(QStringLiteral("approvalTermsLabel"));
    makeSecondary(m_terms);
    message->column()->addWidget(m_terms);
    column->addWidget(message);

    // The approval actions and the customer's answer.
    auto* actions = new PanelBox(PanelBox::Fill::thinMaterial, 14, 10);
    actions->column()->addWidget(headingLabel(QStringLiteral("Approval Actions")));
    m_create = symbolButton(QStringLiteral("Create Revision"), QStringLiteral("doc.badge.plus"),
                            QStringLiteral("createRevisionButton"));
    m_markSent = symbolButton(QStringLiteral("Mark Sent"), QStringLiteral("paperplane"),
                              QStringLiteral("markSentButton"));
    m_approve = symbolButton(QStringLiteral("Approve"), QStringLiteral("checkmark.seal"),
                             QStringLiteral("approveButton"));
    m_changes = symbolButton(QStringLiteral("Changes"), QStringLiteral("arrow.triangle.2.circlepath"),
                             QStringLiteral("changesButton"));
    // These three act on an existing proof. Create Revision stays enabled, since it is the way to
    // get the first one.
    for (QPushButton* button : {m_markSent, m_approve, m_changes})
        button->setEnabled(m_latest != nullptr);
    // The clicks are passed on as signals. The panel does not change its own badge or history in
    // answer.
    connect(m_create, &QPushButton::clicked, this, &ProofPanel::createRequested);
    connect(m_markSent, &QPushButton::clicked, this, &ProofPanel::markSentRequested);
    connect(m_approve, &QPushButton::clicked, this, &ProofPanel::approveRequested);
    connect(m_changes, &QPushButton::clicked, this, &ProofPanel::changesRequested);
    actions->column()->addWidget(buttonRow({m_create, m_markSent, m_approve, m_changes}));
    // The response belongs to a proof, so without one the field is not built at all, unlike the
    // message editor, which stays as a read-only preview.
    if (m_latest) {
        m_response = new GrowingTextEdit(2, 4);
        m_response->setObjectName(QStringLiteral("customerResponseField"));
        m_response->setPlaceholderText(QStringLiteral("Customer response"));
        m_response->setAccessibleName(QStringLiteral("Customer response"));
        // Set before connecting, for the same reason as the message: filling the field must not
        // count as an edit.
        m_response->setPlainText(m_latest->customerResponse());
        connect(m_response, &QPlainTextEdit::textChanged, this,
                [this] { emit responseEdited(m_response->toPlainText()); });
        actions->column()->addWidget(m_response);
    }
    column->addWidget(actions);

    // Every revision, latest first.
    auto* history = new PanelBox(PanelBox::Fill::thinMaterial, 14, 8);
    history->column()->addWidget(headingLabel(QStringLiteral("History")));
    if (proofs.isEmpty()) {
        m_noHistory = secondaryLabel(QStringLiteral("No proof revisions yet."));
        history->column()->addWidget(m_noHistory);
    }
    // One row per proof in the order given, the latest included. With a revision text of "Rev 2"
    // and the title "Mug", the first line reads "Rev 2 - Mug" and the second gives the time it was
    // generated.
    for (const ProofRecord* proof : proofs) {
        auto* row = new PanelBox(PanelBox::Fill::windowBackground, 10, 0);
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto* title = wrappingLabel(proof->displayRevision() + QStringLiteral(" - ") + proof->proofTitle(),
                                    studioFont(TextStyle::body, QFont::Medium), false);
        // The titles are kept in the same order as `proofs`, so an index means the same proof in
        // both.
        m_historyTitles.append(title);
        texts->addWidget(title);
        texts->addWidget(secondaryLabel(CalendarDates::abbreviatedDateAndShortTime(proof->generatedAt())));
        // The stretch gives the texts the spare width, where a long title can wrap, and leaves the
        // badge at its own size.
        line->addLayout(texts, 1);
        line->addWidget(new StatusBadge(rawValue(proof->status()), ProofColors::proofStatusColor(proof->status())), 0,
                        Qt::AlignVCenter);
        row->column()->addLayout(line);
        history->column()->addWidget(row);
    }
    column->addWidget(history);
    // Takes up the height left over, so the boxes stay together at the top when the panel is
    // taller than its contents.
    column->addStretch(1);
}

// ---------------------------------------------------------------------------
// ProductionPanel

ProductionPanel::ProductionPanel(CustomerOrder& order, const QList<ProductionChecklistItem>& checklist,
                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productionPanel"));
    QVBoxLayout* column = panelColumn(this, QStringLiteral("Production Sheet"), rawValue(order.fulfillmentMethod()), m_subtitle);

    // The summary: the facts, then the lines as the order lists them.
    auto* summary = new PanelBox(PanelBox::Fill::controlBackground, 14, 10);
    m_summary = new FactsGrid;
    m_summary->add(QStringLiteral("Order"), order.orderNumber());
    m_summary->add(QStringLiteral("Due"), CalendarDates::abbreviatedDate(order.dueDate()));
    // An order need not have a customer; the plain word then stands in for the name, so the
    // pointer is not followed when null.
    m_summary->add(QStringLiteral("Customer"),
                   order.customer() ? order.customer()->name() : QStringLiteral("Customer"));
    m_summary->add(QStringLiteral("Balance"), order.remainingBalance().currencyString());
    m_summary->add(QStringLiteral("Payment"), rawValue(order.paymentStatus()));
    m_summary->add(QStringLiteral("Profit"), order.expectedGrossProfit().currencyString());
    summary->column()->addWidget(m_summary);
    summary->column()->addWidget(divider());
    // Each line is a block of three labels: product, personalization and material notes. A
    // quantity of 3 and the product name "Mug" give "3x Mug". The name is the snapshot held by the
    // line itself.
    for (const OrderLineItem* line : order.lineItems()) {
        auto* block = new QVBoxLayout;
        block->setContentsMargins(0, 4, 0, 4);
        block->setSpacing(5);
        auto* product = wrappingLabel(QString::number(line->quantity()) + QStringLiteral("x ")
                                          + line->productNameSnapshot(),
                                      studioFont(TextStyle::headline), false);
        // A missing text is spelled out rather than left blank, so the reader can tell that
        // nothing was entered. Only a truly empty string counts as missing; one made of spaces is
        // shown as it is. The notes below work the same way.
        auto* personalization = wrappingLabel(line->personalization().isEmpty()
                                                  ? QStringLiteral("No personalization entered.")
                                                  : line->personalization(),
                                              studioFont(TextStyle::body));
        auto* notes = wrappingLabel(line->materialNotes().isEmpty() ? QStringLiteral("No material notes.")
                                                                    : line->materialNotes(),
                                    studioFont(TextStyle::body));
        makeSecondary(notes);
        // Records the three labels together, one entry per line in the order's sequence.
        m_lineBlocks.append({product, personalization, notes});
        block->addWidget(product);
        block->addWidget(personalization);
        block->addWidget(notes);
        summary->column()->addLayout(block);
    }
    column->addWidget(summary);

    auto* actions = new PanelBox(PanelBox::Fill::thinMaterial, 14, 10);
    actions->column()->addWidget(headingLabel(QStringLiteral("Production Actions")));
    m_advance = symbolButton(QStringLiteral("Advance Status"), QStringLiteral("forward.frame"),
                             QStringLiteral("advanceStatusButton"));
    makeProminent(m_advance, QStringLiteral("forward.frame"));
    m_exportProof = symbolButton(QStringLiteral("Export Proof"), QStringLiteral("doc.text"),
                                 QStringLiteral("exportProofButton"));
    m_exportSheet = symbolButton(QStringLiteral("Export Sheet"), QStringLiteral("printer"),
                                 QStringLiteral("exportSheetButton"));
    connect(m_advance, &QPushButton::clicked, this, &ProductionPanel::advanceRequested);
    connect(m_exportProof, &QPushButton::clicked, this, &ProductionPanel::exportProofRequested);
    connect(m_exportSheet, &QPushButton::clicked, this, &ProductionPanel::exportSheetRequested);
    // The grid width comes from the widest of these three buttons alone, so the columns here can
    // differ from those of the proof panel.
    actions->column()->addWidget(buttonRow({m_advance, m_exportProof, m_exportSheet}));
    column->addWidget(actions);

    auto* checks = new PanelBox(PanelBox::Fill::thinMaterial, 14, 10);
    checks->column()->addWidget(headingLabel(QStringLiteral("Quality Checklist")));
    const QFont body = studioFont(TextStyle::body);
    for (const ProductionChecklistItem& item : checklist) {
        // Symbol name and colour are kept beside the labels because they cannot be read back from
        // the finished picture. The two label pointers start as null and are filled in below.
        ChecklistRow shown{ProofColors::checklistSymbol(item, order), ProofColors::checklistColor(item, order),
                           nullptr, nullptr};
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(10);
        // Aligned to the top, the symbol stays beside the title when the detail wraps over several
        // lines.
        row->addWidget(symbolLabel(shown.symbol, shown.color, body, devicePixelRatioF()), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        shown.title = plainLabel(item.title, studioFont(TextStyle::body, QFont::Medium));
        shown.detail = wrappingLabel(item.detail, body, false);
        makeSecondary(shown.detail);
        texts->addWidget(shown.title);
        texts->addWidget(shown.detail);
        row->addLayout(texts, 1);
        checks->column()->addLayout(row);
        // Appending copies the entry, so it has to come after both labels are set; earlier, the
        // list would keep null pointers.
        m_checklistRows.append(shown);
    }
    column->addWidget(checks);

    // Without reservations the whole box is left out, heading included, rather than shown empty.
    if (!order.materialReservations().isEmpty()) {
        auto* reserved = new PanelBox(PanelBox::Fill::thinMaterial, 14, 10);
        reserved->setObjectName(QStringLiteral("reservedMaterialsBox"));
        reserved->column()->addWidget(headingLabel(QStringLiteral("Reserved Materials")));
        for (const InventoryReservation* reservation : order.materialReservations())
            reserved->column()->addWidget(
                new InfoRow(reservation->materialNameSnapshot(), reservation->quantity().svgNumber()));
        m_reserved = reserved;
        column->addWidget(reserved);
    }
    // As in the proof panel, spare height collects below the last box.
    column->addStretch(1);
}

// ---------------------------------------------------------------------------
// ProofsDetailView

ProofsDetailView::ProofsDetailView(ProofPanel* proofPanel, ProductionPanel* productionPanel, QWidget* parent)
    : QWidget(parent)
    , m_proof(proofPanel)
    , m_production(productionPanel)
{
    // Starts stacked; the first resize event calls arrange(), which picks the direction that fits
    // the width.
    m_row = new QBoxLayout(QBoxLayout::TopToBottom, this);
    // The left and right margins of 4 are the 8 added in arrange(), so the two must change
    // together.
    m_row->setContentsMargins(4, 4, 4, 4);
    m_row->setSpacing(gap);
    // Adding the panels to the layout makes this view their parent, and it deletes them with
    // itself. The factors 48 and 52 split the space in proportion as far as the panels' minimum
    // sizes allow: 1000 pixels side by side give 480 and 520. When stacked, the same factors share
    // out the height.
    m_row->addWidget(m_proof, 48);
    m_row->addWidget(m_production, 52);
}

bool ProofsDetailView::isSideBySide() const
{
    // The layout's direction is the only record of the arrangement, so there is no separate flag
    // to keep in step.
    return m_row->direction() == QBoxLayout::LeftToRight;
}

// Puts the panels side by side once both minimum widths, the gap and the outer margins fit. With
// minimum widths of 400 and 500 and a gap of 20, for example, the limit would be 928: at 928 they
// sit side by side, at 927 they are stacked.
void ProofsDetailView::arrange(int width)
{
    const bool sideBySide = width >= proofMinimumWidth + productionMinimumWidth + gap + 8;
    const QBoxLayout::Direction direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The layout is touched only when the width crosses the limit, not at every step while the
    // window is being dragged.
    if (m_row->direction() != direction)
        m_row->setDirection(direction);
}

void ProofsDetailView::resizeEvent(QResizeEvent* event)
{
    // Uses the new width carried by the event.
    arrange(event->size().width());
    QWidget::resizeEvent(event);
}
