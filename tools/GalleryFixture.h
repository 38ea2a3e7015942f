#pragma once

class StoreContext;

// A few records of each kind, enough for every screen to show real content.
namespace GalleryFixture {

void fill(StoreContext& store);

} // namespace GalleryFixture
