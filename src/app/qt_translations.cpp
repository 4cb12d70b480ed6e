#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace vorkelan {

bool UseQtTranslations(TUiLanguage language)
{
    // The application holds one list of translators for the whole process;
    // this is the one put there from here, while it is.
    static QPointer<QTranslator> installed;
    if (language != TUiLanguage::Japanese) {
        if (installed) {
            QCoreApplication::removeTranslator(installed);
            delete installed;
        }
        return true;
    }
    if (installed) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

}  // namespace vorkelan
