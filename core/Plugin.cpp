#include "core/Plugin.h"

#include <new>

PluginInterface::~PluginInterface() = default;

const char* PluginInterface::getInterfaceName() {
    return nullptr;
}

void PluginInterface::release() {
    if (PluginBase* plugin = getPlugin())
        plugin->releaseInterface(this);
}

PluginBase::~PluginBase() {
    // Detach the list first, so that an interface that removes itself while it is released finds it gone.
    Node* node = head_;
    head_ = nullptr;

    // Reverse it: interfaces are released from the oldest to the newest.
    Node* oldestFirst = nullptr;
    while (node) {
        Node* next = node->next;
        node->next = oldestFirst;
        oldestFirst = node;
        node = next;
    }
    while (oldestFirst) {
        Node* next = oldestFirst->next;
        if (oldestFirst->owned == 1 && oldestFirst->pluginInterface)
            oldestFirst->pluginInterface->release();
        delete oldestFirst;
        oldestFirst = next;
    }
}

PluginInterface* PluginBase::getInterface(uint64_t id) {
    for (Node* node = head_; node; node = node->next) {
        if (node->pluginInterface && node->pluginInterface->getInterfaceID() == id)
            return node->pluginInterface;
    }
    return nullptr;
}

void PluginBase::releaseInterface(PluginInterface*) {}

bool PluginBase::addInterface(PluginInterface* pluginInterface, uint32_t owned) {
    Node* node = new (std::nothrow) Node{pluginInterface, owned, head_};
    if (!node)
        return false;
    head_ = node;
    return true;
}

bool PluginBase::removeInterface(PluginInterface* pluginInterface) {
    for (Node** link = &head_; *link; link = &(*link)->next) {
        Node* node = *link;
        if (node->pluginInterface == pluginInterface) {
            *link = node->next;
            delete node;
            return true;
        }
    }
    return false;
}
