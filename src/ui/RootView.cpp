#include "ui/RootView.h"

#include "ui/SectionScreens.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/Materials.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int sectionRole = Qt::UserRole + 1;
const char* const productName = "Thistlemarch Pro";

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
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(1);
    splitter->addWidget(buildSidebar());

    m_detail = new QWidget;
    m_detail->setObjectName(QStringLiteral("detailPane"));
    m_detail->setAutoFillBackground(true);
    m_detail->setMinimumSize(840, 620);
    m_detailLayout = new QVBoxLayout(m_detail);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    splitter->addWidget(m_detail);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({236, 964});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    m_list->setCurrentIndex(m_model->index(int(AppSection::dashboard), 0));
    showSelectedContent();
}

QWidget* RootView::buildSidebar()
{
    auto* sidebar = new QWidget;
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setMinimumWidth(210);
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
    m_list->setIconSize(QSize(18, 18));
    m_list->setUniformItemSizes(true);
    m_list->setFont(studioFont(TextStyle::body));
    m_list->setAccessibleName(QStringLiteral("Sections"));
    m_list->setStyleSheet(QStringLiteral(
        "QListView { background: transparent; border: none; padding: 6px 6px; outline: 0; }"
        "QListView::item { padding: 4px 5px; border-radius: 6px; margin: 0px; }"
        "QListView::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RootView::sidebarSelectionChanged);

    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("sidebarFooter"));
    QPalette footerPalette = footer->palette();
    footerPalette.setColor(QPalette::Window, barMaterialColor(sidebarPalette));
    footer->setPalette(footerPalette);
    footer->setAutoFillBackground(true);
    auto* name = new QLabel(QString::fromLatin1(productName));
    name->setFont(studioFont(TextStyle::caption, QFont::DemiBold));
    auto* notice = new QLabel(QStringLiteral("© 2026 Wendlebrook Studio"));
    notice->setFont(studioFont(TextStyle::caption2));
    notice->setWordWrap(true);
    makeSecondary(notice);
    auto* footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(14, 10, 14, 10);
    footerLayout->setSpacing(4);
    footerLayout->addWidget(name);
    footerLayout->addWidget(notice);

    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_list, 1);
    column->addWidget(footer);
    return sidebar;
}

void RootView::selectSection(std::optional<AppSection> section)
{
    if (section)
        m_list->setCurrentIndex(m_model->index(int(*section), 0));
    else
        m_list->selectionModel()->clearSelection();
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
    if (m_screen) {
        // The screen and its transient state go with the selection that built it.
        m_detailLayout->removeWidget(m_screen);
        m_screen->hide();
        m_screen->deleteLater();
        m_screen = nullptr;
    }
    m_screen = buildSectionScreen(m_selected, m_environment);
    m_detailLayout->addWidget(m_screen);
    emit navigationTitleChanged(navigationTitle());
}
