#pragma once
// The program's exit statuses (Application.h tells when each is given). The batch's last resort ends the
// program with one of them too (BatchInterruption.h), so they stand apart from the program's life.

constexpr int kExitConverted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
