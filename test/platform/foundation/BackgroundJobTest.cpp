#include "foundation/BackgroundJob.h"
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <thread>
#include <vector>
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"

namespace {
struct Handed {
  std::string text;
  std::thread::id thread;
};
}  // namespace

// Whatever a job throws ends it as its failure, handed on the main loop like any result; it once
// ended the program.
TEST(BackgroundJob, WhatAJobThrowsBecomesItsFailureOnTheMainLoop) {
  RunLoop::main().reset(std::make_shared<VirtualClock>(0));
  std::vector<Handed> handed;
  auto done = [&handed](const std::string& text) { handed.push_back({text, std::this_thread::get_id()}); };
  auto failed = [](const std::string& what) { return "failed: " + what; };
  BackgroundJob::run<std::string>([](BackgroundWork&) -> std::string { throw std::bad_alloc(); }, done, failed);
  RunLoop::main().advance(0);
  BackgroundJob::run<std::string>([](BackgroundWork&) -> std::string { throw 7; }, done, failed);
  RunLoop::main().advance(0);
  BackgroundJob::start<std::string>(
      [](BackgroundWork&, const BackgroundJob::Hand<std::string>& hand) {
        hand("one");
        hand("two");
        throw std::runtime_error("broken");
      },
      done, failed);
  RunLoop::main().advance(0);
  std::vector<std::string> texts;
  for (const auto& h : handed) {
    texts.push_back(h.text);
    EXPECT_EQ(h.thread, std::this_thread::get_id());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"failed: std::bad_alloc", "failed: an unknown exception", "one", "two",
                                             "failed: broken"}));
}
