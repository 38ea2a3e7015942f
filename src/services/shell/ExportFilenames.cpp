#include "services/shell/ExportFilenames.h"

QString hyphenatedFilename(const QString& name)
{
    QString result = name;
    result.replace(u'/', u'-');
    result.replace(u':', u'-');
    result.replace(u' ', u'-');
    return result;
}
