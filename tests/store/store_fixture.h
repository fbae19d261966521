// SPDX-License-Identifier: MIT
#pragma once
// A fresh store in a temporary directory for each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/store.h"

// The store is global state, so each test points it at its own directory in SetUp and empties it
// again in TearDown. The helpers take bare file names and bypass the store, going straight to the
// disk.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/zestory-store-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        ResetStore(dir_);
        ClearFaultPlan();
    }
    void TearDown() override {
        // A test that stopped at a failed assertion may still have a plan armed.
        ClearFaultPlan();
        ResetStore();
        std::filesystem::remove_all(dir_);
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    void WriteBytes(const std::string& name, const std::vector<char>& bytes) const {
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& name, const std::string& text) const {
        WriteBytes(name, std::vector<char>(text.begin(), text.end()));
    }
    // A missing file reads as empty; Exists tells the two apart.
    std::vector<char> ReadBytes(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string ReadText(const std::string& name) const {
        auto b = ReadBytes(name);
        return std::string(b.begin(), b.end());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

    std::string dir_;
};
