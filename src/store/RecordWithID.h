#pragma once

#include "store/StoreContext.h"

#include <QUuid>

#include <optional>

// The live record of type T with this id in the store, or none (also once it is deleted):
// what an id kept by a form stands for at the moment it is read, such as a Save.
template <typename T>
T* recordWithID(const StoreContext& store, const std::optional<QUuid>& id)
{
    if (!id)
        return nullptr;
    for (StoreObject* object : store.objects(T::staticEntityInfo())) {
        if (object->id() == *id && !object->isDeleted())
            return static_cast<T*>(object);
    }
    return nullptr;
}
