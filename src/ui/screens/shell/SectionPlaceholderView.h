#pragma once

#include "ui/AppSection.h"

#include <QWidget>

// The page of a section whose screen this version of the studio does not have yet.
class SectionPlaceholderView : public QWidget {
public:
    explicit SectionPlaceholderView(AppSection section, QWidget* parent = nullptr);

    AppSection section() const { return m_section; }

private:
    AppSection m_section;
};
