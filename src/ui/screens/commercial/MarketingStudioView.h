#pragma once

// The "Marketing Studio" page: the owner names a product and picks a business category
// and a sales channel; the page shows the marketing texts for them as one text to copy
// from. Nothing is published, sent or kept: each visit starts from the defaults.

#include "services/commercial/CommercialCategories.h"
#include "services/commercial/MarketingStudioDraftService.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class StatusBadge;

class MarketingStudioView : public QWidget {
    Q_OBJECT
public:
    explicit MarketingStudioView(QWidget* parent = nullptr);

    struct State {
        QString productName = QStringLiteral("Personalized Closing Gift");
        CommercialBusinessCategory category = CommercialBusinessCategory::realtorGifts;
        SalesChannel channel = SalesChannel::realtors;
    };
    const State& state() const { return m_state; }

    // The texts for the inputs as they stand, the name exactly as typed.
    MarketingAssetDraft draft() const;
    // The draft as one text: title, description, then the keyword line and the three
    // messages each under its heading, blocks apart by an empty line.
    static QString draftText(const MarketingAssetDraft& draft);

    // Also shown in the controls.
    void setProductName(const QString& name);
    void setCategory(CommercialBusinessCategory category);
    void setChannel(SalesChannel channel);

    StatusBadge* badge() const { return m_badge; }
    QLineEdit* productField() const { return m_productField; }
    QComboBox* categoryPicker() const { return m_categoryPicker; }
    QComboBox* channelPicker() const { return m_channelPicker; }
    QPlainTextEdit* draftEditor() const { return m_editor; }

    static constexpr int editorMinimumHeight = 360;

private:
    void refresh();

    State m_state;
    StatusBadge* m_badge = nullptr;
    QLineEdit* m_productField = nullptr;
    QComboBox* m_categoryPicker = nullptr;
    QComboBox* m_channelPicker = nullptr;
    QPlainTextEdit* m_editor = nullptr;
};
