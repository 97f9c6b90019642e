// A clean engine for each test: director reset, log captured in memory, the
// virtual clock at 0, a running scene with one layer to hang nodes on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/scene/node.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::director().reset();
        engine::eventLog().setCapture(true);
        engine::eventLog().resetMissing();
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        engine::director().runWithScene(scene);
        engine::eventLog().clearCaptured();
    }
    void TearDown() override {
        engine::director().reset();
        engine::eventLog().setCapture(false);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::director().stepFrame();
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    const std::vector<std::string>& logLines() { return engine::eventLog().captured(); }
    // Captured lines containing `text`.
    int logCount(const std::string& text) {
        int n = 0;
        for (const auto& line : logLines()) n += line.find(text) != std::string::npos;
        return n;
    }
    bool logHas(const std::string& text) { return logCount(text) > 0; }

    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
};
