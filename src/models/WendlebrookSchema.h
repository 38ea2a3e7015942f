#pragma once

#include <QString>

#include <vector>

class EntityInfo;

// The record types the store knows, in their fixed order. A type that is not
// listed cannot be stored.
namespace WendlebrookSchema {

// The record types built so far, in schema order.
const std::vector<const EntityInfo*>& models();

// Every position of the schema, by record type name, whether built yet or not.
const std::vector<QString>& recordTypeNames();

} // namespace WendlebrookSchema
