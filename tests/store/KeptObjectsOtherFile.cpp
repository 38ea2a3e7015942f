// A kept object of the same name as the one in StoreKeptObjectsTests.cpp, each in its
// own file's anonymous namespace: the registry must keep them apart.

#include "store/StoreContext.h"

#include <QObject>

namespace {

class KeptTally : public QObject {
public:
    QString owner = QStringLiteral("the other file");
};

} // namespace

QObject* otherFilesKeptTally(StoreContext& store)
{
    return &store.companion<KeptTally>([] { return new KeptTally; });
}
