#pragma once
// The hosts this build of vok can run the magazine on, in the order the
// command line is matched against them: the first entry whose `chosen` says
// yes runs the program. The native build's table is hosts_native.cpp, the
// browser's hosts_web.cpp; main.cpp knows neither.
#include <span>

#include "host/options.h"

struct HostEntry {
  const char* name;
  bool (*chosen)(const host::Options& options);
  int (*run)(const host::Options& options, void (*program)());
};

extern const std::span<const HostEntry> kHosts;
