#pragma once

// The AI project builder's local build as the output column shows it: title and
// size, layer and panel counts, the "Output" picker over the five outputs, the chosen
// output (read-only text, or layer cards), and the six output actions.

#include "services/ai/AIProjectBuilderState.h"

#include <QList>
#include <QWidget>

class LayerCard;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QVBoxLayout;
class StatusBadge;

class BuiltProjectPanel : public QWidget {
    Q_OBJECT
public:
    explicit BuiltProjectPanel(QWidget* parent = nullptr);

    // Shows the build on the tab; only what changed is rebuilt.
    void showBuild(const PastePromptBuildResult& build, PastePromptBuildOutputTab tab);
    // The next showBuild rebuilds everything (the layer cards take a new palette's colours).
    void forgetShown();

    QLabel* titleLabel() const { return m_title; }
    QLabel* sizeLabel() const { return m_size; }
    StatusBadge* layersBadge() const { return m_layersBadge; }
    StatusBadge* panelsBadge() const { return m_panelsBadge; }
    QTabBar* outputPicker() const { return m_tabs; }
    // The shown output's text; hidden on the layers tab.
    QPlainTextEdit* outputEditor() const { return m_output; }
    QWidget* layerCardList() const { return m_layerList; }
    QList<LayerCard*> layerCards() const;
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* printTabButton() const { return m_printTab; }
    QPushButton* printPacketButton() const { return m_printPacket; }
    QPushButton* handoffButton() const { return m_handoff; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* saveTemplateButton() const { return m_saveTemplate; }

signals:
    // The owner chose a tab (its index in the tab list).
    void tabChosen(int tab);

private:
    void showLayers(const QList<PastePromptBuildLayer>& layers);

    QLabel* m_title = nullptr;
    QLabel* m_size = nullptr;
    StatusBadge* m_layersBadge = nullptr;
    StatusBadge* m_panelsBadge = nullptr;
    QTabBar* m_tabs = nullptr;
    QPlainTextEdit* m_output = nullptr;
    QWidget* m_layerList = nullptr;
    QVBoxLayout* m_layerColumn = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_printTab = nullptr;
    QPushButton* m_printPacket = nullptr;
    QPushButton* m_handoff = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_saveTemplate = nullptr;

    // What is on screen, so that a new tab or a rebuilt page does not lay out a long
    // text or the cards again when they are the same.
    QString m_shownText;
    QList<PastePromptBuildLayer> m_shownLayers;
};
