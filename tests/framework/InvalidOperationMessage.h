#pragma once
#include <string>

#include "framework/InvalidOperationException.h"

// The message of the InvalidOperationException that `action` throws, or
// "(nothing thrown)". Other exceptions pass through and fail the test.
template <class Action>
std::string InvalidOperationMessage(Action action) {
    try {
        action();
    } catch (const Gantry::InvalidOperationException& error) {
        return error.what();
    }
    return "(nothing thrown)";
}
