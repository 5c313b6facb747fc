/*
 * Checks the reply object's reference counting on the data it carries, by reading the counts after
 * each swap, and the defaults and length limit of its message.
 */
#include "leaderboard/ServiceResponse.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/RefString.h"

namespace {

using Corvane::ServiceResponse;

TEST(ServiceResponse, HoldsItsDataAndSwapsItWithoutLeaksOrEarlyReleases) {
    auto* first = new engine::RefString("first");
    auto* second = new engine::RefString("second");
    {
        engine::RefPtr<ServiceResponse> response(
            new ServiceResponse(Corvane::kServiceSuccess, first, nullptr));
        // The RefPtr took its own reference, so the one from new is given up here and the response
        // dies with the inner block.
        response->release();
        EXPECT_EQ(response->getErrorCode(), Corvane::kServiceSuccess);
        EXPECT_EQ(response->getData(), first);
        // Two owners: the test's own reference from new and the one the response took.
        EXPECT_EQ(first->referenceCount(), 2u);

        response->setData(first);
        EXPECT_EQ(first->referenceCount(), 2u) << "the same object again changes nothing";

        response->setData(second);
        EXPECT_EQ(first->referenceCount(), 1u);
        EXPECT_EQ(second->referenceCount(), 2u);

        response->setData(nullptr);
        EXPECT_EQ(second->referenceCount(), 1u);
        response->setData(second);
    }
    EXPECT_EQ(second->referenceCount(), 1u) << "released with the response";
    first->release();
    second->release();
}

TEST(ServiceResponse, MessageIsEmptyUnlessGivenAndCutTo199) {
    engine::RefPtr<ServiceResponse> none(ServiceResponse::create(Corvane::kServiceRejected, nullptr));
    EXPECT_EQ(none->getMessage(), "");
    EXPECT_EQ(none->getData(), nullptr);
    std::string longMessage(300, 'm');
    engine::RefPtr<ServiceResponse> given(
        ServiceResponse::create(Corvane::kServiceNoResponse, nullptr, longMessage.c_str()));
    EXPECT_EQ(given->getMessage(), std::string(199, 'm'));
    EXPECT_EQ(given->getErrorCode(), Corvane::kServiceNoResponse);
    // create() leaves its objects to the release pool, so draining it here gives up that share
    // before the test ends.
    engine::ReleasePool::shared().drain();
}

}  // namespace
