/*
 * Checks through reference counts that the array holds one reference per slot, so an object added
 * twice is held twice, and that emptying or destroying the array gives those references back.
 */
#include "engine/core/RefArray.h"

#include <gtest/gtest.h>

#include "engine/core/RefString.h"

namespace {

using engine::RefArray;
using engine::RefPtr;
using engine::RefString;

TEST(RefArray, HoldsItsObjectsInOrderUntilEmptiedOrGone) {
    auto* text = new RefString("a");
    {
        RefPtr<RefArray> array(RefArray::create());
        array->addObject(text);
        array->addObject(nullptr);
        array->addObject(text);
        EXPECT_EQ(array->count(), 2u) << "nullptr is not added";
        // One reference from new and one for each of the two slots.
        EXPECT_EQ(text->referenceCount(), 3u);
        EXPECT_EQ(array->objectAtIndexAs<RefString>(1), text);
        EXPECT_EQ(array->objectAtIndex(2), nullptr);
        EXPECT_EQ(array->objectAtIndexAs<RefArray>(0), nullptr) << "not a RefArray";
        array->removeAllObjects();
        EXPECT_EQ(text->referenceCount(), 1u);
        array->addObject(text);
        // Drops the pool's hold so the array dies with the RefPtr.
        engine::ReleasePool::shared().drain();
    }
    EXPECT_EQ(text->referenceCount(), 1u) << "released with the array";
    text->release();
}

}  // namespace
