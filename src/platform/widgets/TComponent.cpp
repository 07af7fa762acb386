/*
 * Keeps each component's list of owned components: construction adds the component to its owner's
 * list, and destruction deletes everything owned before leaving the owner's list.
 */
#include "TComponent.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : m_owner(owner) {
    if (m_owner)
        m_owner->m_components.push_back(this);
}

TComponent::~TComponent() {
    // Owned components go first, newest first; each one takes itself off our list.
    while (!m_components.empty()) {
        TComponent* last = m_components.back();
        m_components.pop_back();
        // Clearing the owner first makes the child's destructor skip searching this list, which
        // pop_back has already left.
        last->m_owner = nullptr;
        delete last;
    }
    if (m_owner) {
        auto& list = m_owner->m_components;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    // Returns the first match in order of creation, so any later duplicate name is never found.
    for (TComponent* c : m_components)
        if (c->Name() == name)
            return c;
    return nullptr;
}
