// FirewallOperations: the firewall of the current profile as the Windows installer's firewall operations
// use it: authorised applications and globally open ports. An object lives for one operation; every
// failure is thrown: NonFatalError when the firewall service cannot be reached, GenericError otherwise.
//
//   try {
//       FirewallOperations firewall;                        // NonFatalError: the service is off
//       firewall.addPort(8080, FirewallOperations::kTcp, "App TCP");
//   } catch (const NonFatalError& off) { ... } catch (const GenericError& failed) { ... }
#pragma once

#include <cstdint>

class FirewallOperations {
public:
    // Protocol flags of a port rule.
    static constexpr uint32_t kTcp = 1;
    static constexpr uint32_t kUdp = 2;

    FirewallOperations();
    FirewallOperations(const FirewallOperations&) = delete;
    FirewallOperations& operator=(const FirewallOperations&) = delete;
    ~FirewallOperations() = default;

    bool appIsEnabled(const char* path) const;
    // Adds the application unless it is authorised and enabled already.
    void addApplication(const char* path, const char* name);
    void removeApplication(const char* path);
    // Opens the port for the protocols of the flags (both: any protocol) unless it is open already.
    void addPort(int32_t port, uint32_t protocolFlags, const char* name);
    void removePort(int32_t port, uint32_t protocolFlags);

private:
    void requireInitialised() const;

    bool initialised_ = false;
};
