#pragma once

#include "models/templatelibrary/TemplateLibraryEnumerations.h"

#include <QStringList>

// The seven word lists of one library category, each non-empty, used exactly as
// written (letter case included).
struct TemplateCategorySeedPlan {
    QStringList subcategories;
    QStringList forms;
    QStringList methods;
    QStringList materials;
    QStringList customers;
    QStringList occasions;
    QStringList styles;
};

const TemplateCategorySeedPlan& seedPlan(CraftTemplateCategory category);
