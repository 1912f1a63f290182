// The firewall's COM policy (INetFwPolicy2): rules made as INetFwRule objects and added to its collection,
// read back by walking the collection, and the firewall's switch per current profile. Every failed call is
// handed on as the Windows error it stands for (a stubbed call's E_NOTIMPL as 120).
#include "platform/ErrorCodes.h"
#include "platform/win32/ComError.h"
#include "platform/win32/FirewallPolicy.h"
#include "platform/win32/Text.h"

#include <windows.h>
#include <netfw.h>
#include <oleauto.h>

namespace Platform::Win32 {

namespace {

// A BSTR owned for its scope.
class Bstr {
public:
    explicit Bstr(const std::string& text) : value_(::SysAllocString(widen(text).c_str())) {}
    Bstr() = default;
    ~Bstr() { ::SysFreeString(value_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return value_; }
    BSTR* out() { return &value_; }
    std::string text() const { return value_ ? narrow(std::wstring_view(value_, ::SysStringLen(value_))) : ""; }

private:
    BSTR value_ = nullptr;
};

template <typename Interface>
class Com {
public:
    Com() = default;
    ~Com() {
        if (pointer_)
            pointer_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    Interface** out() { return &pointer_; }
    void** outVoid() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

class ComFirewallPolicy : public FirewallPolicy {
public:
    uint32_t rules(std::vector<FirewallRule>& rulesOut) override {
        Com<INetFwRules> rules;
        if (uint32_t error = collection(rules))
            return error;
        Com<IUnknown> enumerator;
        HRESULT result = rules->get__NewEnum(enumerator.out());
        Com<IEnumVARIANT> variants;
        if (SUCCEEDED(result))
            result = enumerator->QueryInterface(IID_IEnumVARIANT, variants.outVoid());
        if (FAILED(result))
            return errorFromHresult(result);
        std::vector<FirewallRule> found;
        for (;;) {
            VARIANT item;
            ::VariantInit(&item);
            ULONG fetched = 0;
            result = variants->Next(1, &item, &fetched);
            if (result != S_OK || fetched == 0)
                break;
            Com<INetFwRule> rule;
            if (item.vt == VT_DISPATCH && item.pdispVal &&
                SUCCEEDED(item.pdispVal->QueryInterface(__uuidof(INetFwRule), rule.outVoid())))
                read(*rule.get(), found);
            ::VariantClear(&item);
        }
        if (FAILED(result))
            return errorFromHresult(result);
        rulesOut = std::move(found);
        return kErrorSuccess;
    }

    uint32_t addRule(const FirewallRule& wanted) override {
        Com<INetFwRules> rules;
        if (uint32_t error = collection(rules))
            return error;
        Com<INetFwRule> rule;
        HRESULT result = ::CoCreateInstance(__uuidof(NetFwRule), nullptr, CLSCTX_INPROC_SERVER,
                                            __uuidof(INetFwRule), rule.outVoid());
        if (FAILED(result))
            return errorFromHresult(result);
        Bstr name(wanted.name);
        result = rule->put_Name(name.get());
        if (SUCCEEDED(result))
            result = rule->put_Direction(NET_FW_RULE_DIR_IN);
        if (SUCCEEDED(result))
            result = rule->put_Action(NET_FW_ACTION_ALLOW);
        if (SUCCEEDED(result))
            result = rule->put_Profiles(NET_FW_PROFILE2_ALL);
        if (SUCCEEDED(result) && !wanted.application.empty()) {
            Bstr application(wanted.application);
            result = rule->put_ApplicationName(application.get());
        }
        if (SUCCEEDED(result) && !wanted.localPorts.empty()) {
            // The protocol before the ports: a rule of any protocol takes no ports.
            result = rule->put_Protocol(static_cast<LONG>(wanted.protocol));
            Bstr ports(wanted.localPorts);
            if (SUCCEEDED(result))
                result = rule->put_LocalPorts(ports.get());
        }
        if (SUCCEEDED(result))
            result = rule->put_Enabled(wanted.enabled ? VARIANT_TRUE : VARIANT_FALSE);
        if (SUCCEEDED(result))
            result = rules->Add(rule.get());
        return errorFromHresult(result);
    }

    uint32_t removeRule(const std::string& name) override {
        Com<INetFwRules> rules;
        if (uint32_t error = collection(rules))
            return error;
        Bstr wanted(name);
        return errorFromHresult(rules->Remove(wanted.get()));
    }

    uint32_t isOn(bool& onOut) override {
        long profiles = 0;
        if (uint32_t error = currentProfiles(profiles))
            return error;
        bool on = false;
        for (NET_FW_PROFILE_TYPE2 profile : kProfiles) {
            if (!(profiles & profile))
                continue;
            VARIANT_BOOL enabled = VARIANT_FALSE;
            if (HRESULT result = policy_->get_FirewallEnabled(profile, &enabled); FAILED(result))
                return errorFromHresult(result);
            on = on || enabled != VARIANT_FALSE;
        }
        onOut = on;
        return kErrorSuccess;
    }

    uint32_t setOn(bool on) override {
        long profiles = 0;
        if (uint32_t error = currentProfiles(profiles))
            return error;
        for (NET_FW_PROFILE_TYPE2 profile : kProfiles)
            if (profiles & profile)
                if (HRESULT result = policy_->put_FirewallEnabled(profile, on ? VARIANT_TRUE : VARIANT_FALSE);
                    FAILED(result))
                    return errorFromHresult(result);
        return kErrorSuccess;
    }

    uint32_t open() {
        if (com_.error())
            return com_.error();
        return errorFromHresult(::CoCreateInstance(__uuidof(NetFwPolicy2), nullptr, CLSCTX_INPROC_SERVER,
                                                   __uuidof(INetFwPolicy2), policy_.outVoid()));
    }

private:
    static constexpr NET_FW_PROFILE_TYPE2 kProfiles[] = {NET_FW_PROFILE2_DOMAIN, NET_FW_PROFILE2_PRIVATE,
                                                         NET_FW_PROFILE2_PUBLIC};

    uint32_t collection(Com<INetFwRules>& rules) { return errorFromHresult(policy_->get_Rules(rules.out())); }

    uint32_t currentProfiles(long& profiles) {
        return errorFromHresult(policy_->get_CurrentProfileTypes(&profiles));
    }

    // Keeps the inbound allowing rules.
    static void read(INetFwRule& rule, std::vector<FirewallRule>& found) {
        NET_FW_RULE_DIRECTION direction = NET_FW_RULE_DIR_OUT;
        NET_FW_ACTION action = NET_FW_ACTION_BLOCK;
        if (FAILED(rule.get_Direction(&direction)) || direction != NET_FW_RULE_DIR_IN ||
            FAILED(rule.get_Action(&action)) || action != NET_FW_ACTION_ALLOW)
            return;
        FirewallRule entry;
        Bstr name, application, ports;
        if (SUCCEEDED(rule.get_Name(name.out())))
            entry.name = name.text();
        if (SUCCEEDED(rule.get_ApplicationName(application.out())))
            entry.application = application.text();
        if (SUCCEEDED(rule.get_LocalPorts(ports.out())))
            entry.localPorts = ports.text();
        LONG protocol = 0;
        if (SUCCEEDED(rule.get_Protocol(&protocol)))
            entry.protocol = static_cast<uint32_t>(protocol);
        VARIANT_BOOL enabled = VARIANT_FALSE;
        entry.enabled = SUCCEEDED(rule.get_Enabled(&enabled)) && enabled != VARIANT_FALSE;
        found.push_back(std::move(entry));
    }

    ComScope com_;
    Com<INetFwPolicy2> policy_;
};

// Answers every call with the error the policy could not be made with.
class FailedFirewallPolicy : public FirewallPolicy {
public:
    explicit FailedFirewallPolicy(uint32_t error) : error_(error) {}
    uint32_t rules(std::vector<FirewallRule>&) override { return error_; }
    uint32_t addRule(const FirewallRule&) override { return error_; }
    uint32_t removeRule(const std::string&) override { return error_; }
    uint32_t isOn(bool&) override { return error_; }
    uint32_t setOn(bool) override { return error_; }

private:
    uint32_t error_;
};

} // namespace

std::shared_ptr<FirewallPolicy> makeComFirewallPolicy() {
    auto policy = std::make_shared<ComFirewallPolicy>();
    if (uint32_t error = policy->open())
        return std::make_shared<FailedFirewallPolicy>(error);
    return policy;
}

} // namespace Platform::Win32
