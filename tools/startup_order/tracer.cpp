// Loaded into the client by bin/startup-order, it notes the client's functions in the order in which they are first
// called. Before the client's own code runs, the first byte of each function becomes a breakpoint; its trap puts the
// byte back, notes the function and lets it run on, so each function costs one trap and the run keeps its pace.
//
//   ZUVI_TRACE_FUNCTIONS  a file of the functions, a line each: the address in the program in hexadecimal, and a name
//   ZUVI_TRACE_ORDER      the file that the names of the functions that ran are written to, at the exit

#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned char kBreakpoint = 0xcc;

struct Function {
  uintptr_t address = 0;
  std::vector<std::string> names;  // more than one where the linker folded functions that were the same
  unsigned char firstByte = 0;
  std::atomic<bool> isCalled = false;
};

struct Trace {
  std::deque<Function> functions;  // by address
  std::vector<std::atomic<const Function*>> order;
  std::atomic<size_t> called = 0;
};

// Made before the first trap and never changed in size. It is never freed, as the program's own handlers that run at
// its exit may still call functions that have not run before.
Trace* g_Trace = nullptr;

Function* Find(uintptr_t address) {
  std::deque<Function>& functions = g_Trace->functions;
  const auto found = std::lower_bound(functions.begin(), functions.end(), address,
                                      [](const Function& function, uintptr_t key) { return function.address < key; });
  return found != functions.end() && found->address == address ? &*found : nullptr;
}

// The trap leaves the instruction pointer past the breakpoint.
void OnTrap(int, siginfo_t*, void* context) {
  greg_t& next = static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP];
  Function* function = Find(static_cast<uintptr_t>(next) - 1);
  if (!function) {
    signal(SIGTRAP, SIG_DFL);
    return;
  }
  if (!function->isCalled.exchange(true)) {
    g_Trace->order[g_Trace->called++] = function;
    *reinterpret_cast<volatile unsigned char*>(function->address) = function->firstByte;
  }
  --next;
}

// The program is the first object that the loader lists.
uintptr_t ProgramBase() {
  uintptr_t base = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        *static_cast<uintptr_t*>(data) = info->dlpi_addr;
        return 1;
      },
      &base);
  return base;
}

__attribute__((constructor)) void Start() {
  const char* list = std::getenv("ZUVI_TRACE_FUNCTIONS");
  if (!list) return;
  const uintptr_t base = ProgramBase();
  std::ifstream input(list);
  std::vector<std::pair<uintptr_t, std::string>> read;
  for (std::string address, name; input >> address >> name;) {
    read.emplace_back(base + std::stoull(address, nullptr, 16), std::move(name));
  }
  if (read.empty()) return;
  std::sort(read.begin(), read.end());
  auto* trace = new Trace;
  for (auto& [address, name] : read) {
    if (trace->functions.empty() || trace->functions.back().address != address) {
      trace->functions.emplace_back().address = address;
    }
    trace->functions.back().names.push_back(std::move(name));
  }
  trace->order = std::vector<std::atomic<const Function*>>(trace->functions.size());

  // The code stays writable, so that each trap can put its byte back.
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = trace->functions.front().address & ~(page - 1);
  const uintptr_t end = (trace->functions.back().address + page) & ~(page - 1);
  if (mprotect(reinterpret_cast<void*>(first), end - first, PROT_READ | PROT_WRITE | PROT_EXEC) != 0) return;
  g_Trace = trace;
  struct sigaction action = {};
  action.sa_sigaction = &OnTrap;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigaction(SIGTRAP, &action, nullptr);
  for (Function& function : trace->functions) {
    unsigned char* code = reinterpret_cast<unsigned char*>(function.address);
    function.firstByte = *code;
    *code = kBreakpoint;
  }
}

__attribute__((destructor)) void Finish() {
  const char* path = std::getenv("ZUVI_TRACE_ORDER");
  if (!path || !g_Trace) return;
  std::ofstream output(path);
  const size_t called = g_Trace->called;
  for (size_t index = 0; index < called; ++index) {
    // A trap of another thread at the exit may not have noted its function yet.
    if (const Function* function = g_Trace->order[index]) {
      for (const std::string& name : function->names) output << name << '\n';
    }
  }
}

}  // namespace
