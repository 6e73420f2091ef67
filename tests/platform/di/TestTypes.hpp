#pragma once
// Small services shared by the container tests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Di/Container.hpp"

namespace DiTests {

struct IService {
    virtual ~IService() = default;
    virtual std::string Name() const = 0;
};

struct IOther {
    virtual ~IOther() = default;
    virtual int Number() const = 0;
};

struct ServiceA : IService {
    std::string Name() const override { return "A"; }
};

struct ServiceB : IService {
    std::string Name() const override { return "B"; }
};

// Answers two interfaces, so pointers to it differ per interface.
struct Both : IOther, IService {
    std::string Name() const override { return "Both"; }
    int Number() const override { return 42; }
};

struct Camera {
    std::string tag;
};

// Counts how many were ever built.
struct Counted {
    static inline int built = 0;
    Counted() { ++built; }
};

// Expects `call` to throw ResolveException with exactly `message`.
inline void ExpectResolveError(const std::function<void()>& call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no exception; expected: " << message;
    } catch (const Di::ResolveException& error) {
        EXPECT_EQ(error.what(), message);
    }
}

}  // namespace DiTests

RUNTIME_TYPE_NAME(DiTests::IService, "DiTests.IService");
RUNTIME_TYPE_NAME(DiTests::Camera, "DiTests.Camera");
