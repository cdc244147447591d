#pragma once
// What both ends of a conversation with the running program's service agree on (DDEServer.h serves it,
// FileHandOver.h and WindowActivation.h talk to it): its name and topic, the answers it gives, and how
// long a start waits for one.
#include <cstdint>

constexpr const char* kDDEServiceName = "Vostrandimeko";
constexpr const char* kDDETopicName = "System";
// The answers to a connect (1 accepted, 0 refused) and to an execute command.
constexpr std::uint32_t kDDEConnected = 1;
constexpr std::uint32_t kDDERefused = 0;
constexpr std::uint32_t kDDEAcknowledged = 0x8000;
// The answer to an activate command of a program that runs without a window to bring forward.
constexpr std::uint32_t kDDEShowsNoWindow = 0x8001;

// How long a running program may take to answer one request before this start gives up on it.
constexpr int kHandOverTimeoutMilliseconds = 5000;
