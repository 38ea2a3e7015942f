#include "support/StoreFixture.h"

#include <QPointer>

QObject* otherFilesKeptTally(StoreContext& store); // KeptObjectsOtherFile.cpp

namespace {

// Of the same name as the type in KeptObjectsOtherFile.cpp, with members of its own.
class KeptTally : public QObject {
public:
    int made = 0;
};

class StoreKeptObjectsTest : public StoreFixture { };

} // namespace

TEST_F(StoreKeptObjectsTest, TypesOfOneNameFromTwoFilesEachGetTheirOwnObject)
{
    int makes = 0;
    auto mine = [&]() -> KeptTally& {
        return store->companion<KeptTally>([&] {
            ++makes;
            return new KeptTally;
        });
    };
    // The other file's first: its object must not be handed out as this file's.
    QObject* theirs = otherFilesKeptTally(*store);
    KeptTally& ours = mine();
    EXPECT_NE(static_cast<QObject*>(&ours), theirs);
    ++ours.made;
    EXPECT_EQ(&mine(), &ours) << "made once, then kept";
    EXPECT_EQ(mine().made, 1);
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(otherFilesKeptTally(*store), theirs);

    // Owned by the store, and gone with it.
    EXPECT_EQ(ours.parent(), store.get());
    EXPECT_EQ(theirs->parent(), store.get());
    QPointer<QObject> gone(theirs);
    store.reset();
    EXPECT_TRUE(gone.isNull());
}
