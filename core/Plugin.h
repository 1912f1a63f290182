// Plug-in interfaces: an object (a PluginBase) carries optional interfaces that others find by a 64-bit
// interface ID chosen by the interface's author. The progress callbacks and the thread manager are such
// objects.
//
//   if (auto* once = static_cast<KUtils::ProgressCallbackOnce*>(callback.getInterface(kId)))
//       once->reportOnce(a, b);
//   object.addInterface(new MyInterface(&object), 1);   // owned: released with the object
#pragma once

#include <cstdint>

class PluginBase;

// The base of every interface. Slot order of its operations is fixed: destructor, getInterfaceID,
// getPlugin, getInterfaceName, release.
class PluginInterface {
public:
    PluginInterface() = default;
    PluginInterface(const PluginInterface&) = delete;
    PluginInterface& operator=(const PluginInterface&) = delete;
    virtual ~PluginInterface();

    virtual uint64_t getInterfaceID() = 0;
    // The object that holds the interface.
    virtual PluginBase* getPlugin() = 0;
    // Informative only; interfaces are found by ID. Null in the base.
    virtual const char* getInterfaceName();
    // Gives the interface up: the base asks its plug-in to releaseInterface it (nothing without one).
    virtual void release();
};

// Keeps a list of interfaces, newest first. Owned interfaces are released when the object is destroyed;
// the others are left alone. The list has no lock: its owner changes it before or after an operation
// that others reach it through, never during one.
class PluginBase {
public:
    PluginBase() = default;
    PluginBase(const PluginBase&) = delete;
    PluginBase& operator=(const PluginBase&) = delete;
    // Releases the owned interfaces, oldest first, and frees the list.
    virtual ~PluginBase();

    // The newest interface whose getInterfaceID equals id, else null.
    virtual PluginInterface* getInterface(uint64_t id);
    // Called by an interface that is given up; nothing in the base.
    virtual void releaseInterface(PluginInterface* pluginInterface);
    // Puts the interface at the head of the list (the same one may be added twice); owned = 1 makes the
    // object release it at its end. False, and the list unchanged, when no memory was left.
    virtual bool addInterface(PluginInterface* pluginInterface, uint32_t owned);
    // Unlinks the newest entry that holds exactly this pointer; the interface itself is neither released
    // nor destroyed. False when no entry holds it.
    virtual bool removeInterface(PluginInterface* pluginInterface);

private:
    struct Node {
        PluginInterface* pluginInterface;
        uint32_t owned;
        Node* next;
    };

    Node* head_ = nullptr;
};
