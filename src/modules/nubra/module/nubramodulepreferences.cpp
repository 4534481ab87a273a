// CNubraModule's preferences: the setters beside the readers, and the page
// it gives the preferences dialog.
#include "modules/nubra/module/nubramodule.h"

#include "core/preferences.h"
#include "modules/nubra/module/nubrapreferenceswidget.h"

namespace {

// Stores the module's settings and supplies their page for the preferences dialog. The setters go
// through packOf, so a null set means the application's own Preferences(). The page is filled when
// it is made, and its fields reach a set only through applyPreferencesWidget.
CPreferences* packOf(CPreferences* preferences)
{
    return preferences ? preferences : Preferences();
}

} // namespace

void CNubraModule::setDefaultNubraExecutable(QString path, CPreferences* preferences)
{
    packOf(preferences)->setParameter(QStringLiteral("Nubra.DefaultNubraExec"), path, QString());
}

void CNubraModule::setIsSplitInputFile(bool split, CPreferences* preferences)
{
    packOf(preferences)->setParameter(QStringLiteral("NUBRA.IsSplitInputFile"), split, true);
}

void CNubraModule::setPrefixTranslationList(QStringList pairs, CPreferences* preferences)
{
    packOf(preferences)->setParameter(QStringLiteral("NUBRA.PrefixTranslationList"), pairs, QStringList());
}

bool CNubraModule::hasPreferencesWidget() const
{
    return true;
}

QWidget* CNubraModule::getPreferencesWidget(CPreferences* preferences) const
{
    // Made without a parent, so whoever receives the page has to place it or delete it.
    auto* page = new CNubraPreferencesWidget(nullptr);
    page->initializeData(preferences);
    return page;
}

bool CNubraModule::getIsPreferencesWidgetValid(QWidget* widget) const
{
    return widget != nullptr;
}

void CNubraModule::applyPreferencesWidget(CPreferences* preferences, QWidget* widget)
{
    // The cast gives null for a null widget or one of another class, and then nothing is written.
    if (auto* page = qobject_cast<CNubraPreferencesWidget*>(widget))
        page->applyData(preferences);
}
