#include "ui/RootView.h"

#include "core/ProductIdentity.h"
#include "store/StoreContext.h"

#include "ui/SectionScreens.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/LoadingStateView.h"
#include "ui/components/Materials.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QSplitter>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

constexpr int sectionRole = Qt::UserRole + 1;
const char* const productName = "Thistlemarch Pro";
constexpr int sidebarInset = 8;
constexpr int recordsCheckMilliseconds = 250;
// The least screen area at the font the screens were laid out for: 9 points, 12 pixels.
constexpr QSize baseScreenSize{680, 540};
constexpr qreal basePixelSize = 12;

// Sidebar rows: icon and title, the selected row on a rounded highlight.
class SidebarRowDelegate : public QStyledItemDelegate {
public:
    // `iconsOnly`: the rows show their icons alone (see RootView::setIconsOnlySidebar).
    SidebarRowDelegate(const bool& iconsOnly, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_iconsOnly(iconsOnly)
    {
    }

    static constexpr int rowPadding = 5;
    static constexpr int iconTextSpacing = 8;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        const int height = std::max(option.decorationSize.height(), option.fontMetrics.height()) + 2 * rowPadding;
        return QSize(option.rect.width(), height);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& palette = option.palette;
        if (selected) {
            QPainterPath row;
            row.addRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            const QPalette::ColorGroup group =
                option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
            painter->fillPath(row, selectionFillColor(palette, group));
        } else if (option.state.testFlag(QStyle::State_MouseOver)) {
            QPainterPath row;
            row.addRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            QColor hover = palette.color(QPalette::WindowText);
            hover.setAlphaF(0.06f);
            painter->fillPath(row, hover);
        }
        const QSize iconSize = option.decorationSize;
        const QRect iconRect(option.rect.left() + rowPadding + 1,
                             option.rect.top() + (option.rect.height() - iconSize.height()) / 2, iconSize.width(),
                             iconSize.height());
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(painter, iconRect, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);

        if (m_iconsOnly) {
            painter->restore();
            return;
        }
        const QRect textRect = option.rect.adjusted(iconRect.right() + 1 - option.rect.left() + iconTextSpacing, 0,
                                                    -rowPadding, 0);
        painter->setFont(option.font);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
        const QString text = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, textRect.width());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
    }

private:
    const bool& m_iconsOnly;
};

// A screen whose whole content is one page that scrolls up and down.
bool scrollsAsOnePage(const QWidget* screen)
{
    const QLayout* layout = screen->layout();
    if (!layout || layout->count() != 1)
        return false;
    const auto* page = qobject_cast<const QAbstractScrollArea*>(layout->itemAt(0)->widget());
    return page && page->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

QColor sidebarColor(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    return window.lightnessF() > 0.5 ? window.darker(104) : window.lighter(115);
}

} // namespace

RootView::RootView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_environment(environment)
{
    auto* splitter = new QSplitter(Qt::Horizontal);
    m_splitter = splitter;
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(1);
    splitter->addWidget(buildSidebar());

    m_detail = new QWidget;
    m_detail->setObjectName(QStringLiteral("detailPane"));
    m_detail->setAutoFillBackground(true);
    m_detail->setMinimumSize(minimumScreenSize());
    m_detailLayout = new QVBoxLayout(m_detail);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    splitter->addWidget(m_detail);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({sidebarWidth(), 1280 - sidebarWidth()});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    m_recordsCheck.setInterval(recordsCheckMilliseconds);
    connect(&m_recordsCheck, &QTimer::timeout, this, &RootView::showScreenOnceRecordsAreRead);
    connect(&m_environment.store, &StoreContext::objectTypesChanged, this, &RootView::showScreenOnceRecordsAreRead);
    // The check that stood in the way has passed: the records are on their way now.
    connect(&m_environment.store, &StoreContext::fullCheckPassed, this, [this] {
        if (!m_showingLoadingState)
            return;
        std::function<void(QWidget*)> then = std::exchange(m_onceShown, nullptr);
        showSelectedContent();
        if (m_showingLoadingState)
            m_onceShown = std::move(then);
        else if (then)
            then(m_screen);
    });
    m_preparation.setInterval(0);
    m_preparation.setSingleShot(true);
    connect(&m_preparation, &QTimer::timeout, this, &RootView::showScreenOnceRecordsAreRead);

    m_list->setCurrentIndex(m_model->index(int(AppSection::dashboard), 0));
    showSelectedContent();
}

QWidget* RootView::buildSidebar()
{
    auto* sidebar = new QWidget;
    sidebar->setObjectName(QStringLiteral("sidebar"));
    QPalette sidebarPalette = sidebar->palette();
    sidebarPalette.setColor(QPalette::Window, sidebarColor(sidebarPalette));
    sidebarPalette.setColor(QPalette::Base, sidebarPalette.color(QPalette::Window));
    sidebar->setPalette(sidebarPalette);
    sidebar->setAutoFillBackground(true);

    m_model = new QStandardItemModel(this);
    for (AppSection section : allCases<AppSection>()) {
        auto* item = new QStandardItem(symbolIcon(systemImage(section)), title(section));
        item->setData(int(section), sectionRole);
        item->setData(title(section), Qt::AccessibleTextRole);
        item->setToolTip(title(section));
        item->setEditable(false);
        m_model->appendRow(item);
    }

    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("sectionList"));
    m_list->setModel(m_model);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    // Rows take the list's width; the sidebar is made wide enough for every title.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setIconSize(QSize(18, 18));
    m_list->setUniformItemSizes(true);
    m_list->setFont(studioFont(TextStyle::body));
    m_list->setAccessibleName(QStringLiteral("Sections"));
    m_list->setItemDelegate(new SidebarRowDelegate(m_iconsOnly, m_list));
    m_list->setMouseTracking(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setFocusPolicy(Qt::StrongFocus);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RootView::sidebarSelectionChanged);

    auto* footer = new QWidget;
    m_footer = footer;
    footer->setObjectName(QStringLiteral("sidebarFooter"));
    QPalette footerPalette = footer->palette();
    footerPalette.setColor(QPalette::Window, barMaterialColor(sidebarPalette));
    footer->setPalette(footerPalette);
    footer->setAutoFillBackground(true);
    auto* name = new QLabel(QString::fromLatin1(productName));
    name->setFont(studioFont(TextStyle::caption, QFont::DemiBold));
    auto* notice = new QLabel(QString::fromUtf8(ProductIdentity::copyrightNotice));
    notice->setFont(studioFont(TextStyle::caption2));
    notice->setWordWrap(true);
    auto* footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(14, 10, 14, 10);
    footerLayout->setSpacing(4);
    footerLayout->addWidget(name);
    footerLayout->addWidget(notice);
    // Toned down against the footer's own colour, which it has once inside the footer.
    makeSecondary(notice);

    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* listInset = new QVBoxLayout;
    listInset->setContentsMargins(sidebarInset, sidebarInset, sidebarInset, sidebarInset);
    listInset->addWidget(m_list);
    column->addLayout(listInset, 1);
    column->addWidget(footer);
    sidebar->setMinimumWidth(sidebarWidth());
    m_sidebar = sidebar;
    return sidebar;
}

void RootView::setIconsOnlySidebar(bool iconsOnly)
{
    if (m_iconsOnly == iconsOnly)
        return;
    m_iconsOnly = iconsOnly;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStandardItem* item = m_model->item(row);
        item->setToolTip(iconsOnly ? item->text() : QString());
    }
    m_footer->setVisible(!iconsOnly);
    m_sidebar->setMinimumWidth(sidebarWidth());
    m_splitter->setSizes({sidebarWidth(), std::max(width(), 1280) - sidebarWidth()});
    m_list->viewport()->update();
}



QSize RootView::minimumScreenSize()
{
    const qreal scale = std::max<qreal>(1, QFontInfo(QApplication::font()).pixelSize() / basePixelSize);
    return QSize(int(std::ceil(baseScreenSize.width() * scale)), int(std::ceil(baseScreenSize.height() * scale)));
}

int RootView::sidebarWidth() const
{
    const QFontMetrics metrics(m_list->font());
    int widest = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(m_model->item(row)->text()));
    const int title = m_iconsOnly ? 0 : SidebarRowDelegate::iconTextSpacing + widest;
    const int row = SidebarRowDelegate::rowPadding + 1 + m_list->iconSize().width() + title
        + SidebarRowDelegate::rowPadding + 2;
    const int listInsets = 2 * sidebarInset;
    return row + listInsets + m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
}

void RootView::selectSection(std::optional<AppSection> section)
{
    if (section)
        m_list->setCurrentIndex(m_model->index(int(*section), 0));
    else
        m_list->selectionModel()->clearSelection();
}

void RootView::selectSection(std::optional<AppSection> section, std::function<void(QWidget* screen)> then)
{
    selectSection(section);
    if (m_selected != section)
        return;
    if (m_showingLoadingState)
        m_onceShown = std::move(then);
    else if (then)
        then(m_screen);
}

QString RootView::navigationTitle() const
{
    return m_selected ? title(*m_selected) : QString::fromLatin1(productName);
}

void RootView::sidebarSelectionChanged()
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    std::optional<AppSection> selected;
    if (!rows.isEmpty())
        selected = AppSection(rows.first().data(sectionRole).toInt());
    if (selected == m_selected)
        return;
    m_selected = selected;
    showSelectedContent();
}

void RootView::showSelectedContent()
{
    // What was to follow the screen of the section chosen before does not follow this one.
    m_onceShown = nullptr;
    if (m_screen) {
        // The screen and its transient state go with the selection that built it.
        m_detailLayout->removeWidget(m_screen);
        m_screen->hide();
        m_screen->deleteLater();
        m_screen = nullptr;
    }
    const AppSection shown = m_selected.value_or(AppSection::dashboard);
    StoreContext& store = m_environment.store;
    const bool recordsRead = recordsReadFor(shown, store);
    m_showingLoadingState = !recordsRead || !preparedWithin(shown, store, m_preparationMilliseconds);
    if (m_showingLoadingState) {
        // Building the screen now would hold the window until the background reader
        // has read its records, or while it sorts a large store's orders: the owner sees
        // that they are on their way instead.
        if (store.isChecking()) {
            m_screen = new LoadingStateView(QStringLiteral("Checking the store…"),
                                            QStringLiteral("%1 opens as soon as every record has been checked and "
                                                           "read.")
                                                .arg(title(shown)));
        } else if (recordsRead) {
            m_screen = new LoadingStateView(QStringLiteral("Sorting the orders…"),
                                            QStringLiteral("%1 opens as soon as its orders have been sorted.")
                                                .arg(title(shown)));
            m_preparation.start();
        } else {
            m_screen = new LoadingStateView(QStringLiteral("Reading the store…"),
                                            QStringLiteral("%1 opens as soon as its records have been read.")
                                                .arg(title(shown)));
        }
        m_screen->setObjectName(QStringLiteral("LoadingStateView"));
        // Normally reading since the first paint; a window opened otherwise starts it.
        store.startReadingInBackground();
        m_recordsCheck.start();
    } else {
        m_recordsCheck.stop();
        m_preparation.stop();
        m_screen = buildSectionScreen(m_selected, m_environment);
    }
    // A screen that is one scrolling page scrolls itself at any height. Held to the least
    // height of the others, it would make a short window scroll as a whole as well: two
    // bars side by side at the window's edge, each scrolling something else.
    m_detail->setMinimumHeight(scrollsAsOnePage(m_screen) ? 0 : minimumScreenSize().height());
    // At the size the pane gives it before it first shows: a screen lays itself out as
    // it shows, and would otherwise do it once more at a default size that is never seen.
    m_screen->resize(m_detail->contentsRect().size());
    m_detailLayout->addWidget(m_screen);
    emit navigationTitleChanged(navigationTitle());
}

void RootView::showScreenOnceRecordsAreRead()
{
    if (!m_showingLoadingState)
        return;
    // The selection stays as it is; only the stand-in gives way to the screen.
    const AppSection shown = m_selected.value_or(AppSection::dashboard);
    StoreContext& store = m_environment.store;
    if (!recordsReadFor(shown, store))
        return;
    // The records are in: what the screen sorts them into is made a step per turn.
    if (!prepareStepFor(shown, store)) {
        m_preparation.start();
        return;
    }
    std::function<void(QWidget*)> then = std::exchange(m_onceShown, nullptr);
    showSelectedContent();
    if (then)
        then(m_screen);
}
