#pragma once

#include "store/StoreSchema.h"

#include <QString>

#include <vector>

class EntityInfo;

// The record types the store knows, in their fixed order. A type that is not
// listed cannot be stored.
namespace WendlebrookSchema {

// The record types built so far, in schema order, with the store's version and the
// steps that bring an older store up to date. A change to what a record type stores
// takes a new version and a step here.
const StoreSchema& models();

// Every position of the schema, by record type name, whether built yet or not.
const std::vector<QString>& recordTypeNames();

} // namespace WendlebrookSchema
