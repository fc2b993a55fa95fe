// The bridge's functions called directly (the frame linked into the test executable), with the
// client pointed at a fake service on a loopback port of the test's own and connected.
#pragma once
#include "sim_test.hpp"

#include "fake_protools.hpp"
#include "inprocess.hpp"
#include "modules/protools/conventions.hpp"
#include "ptsl.h"
#include "testing.hpp"

#include <memory>

namespace bridgetest {

class InProcessFake : public sim::SimTest {
  protected:
    std::unique_ptr<fakept::FakeProTools> fake;
    modules::protools::protools::Arena arena;
    void SetUp() override {
        ASSERT_TRUE(sim::bindInProcess(host));
        fake = std::make_unique<fakept::FakeProTools>();
        ASSERT_TRUE(fake->ok());
        ptsl::testing::setPort(fake->port());
        ASSERT_EQ(ptsl_connect(), 0);
    }
};

} // namespace bridgetest
