#pragma once

#include <string>
#include <vector>

// Root of the stand-in class library: every object a handler can name as its Sender.
class TObject {
public:
    virtual ~TObject() = default;
};

// A component has a name and may own other components, which it destroys with itself.
// A component that is destroyed first leaves its owner's list, so nothing is freed twice.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner = nullptr);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return m_owner; }
    const std::string& Name() const { return m_name; }
    virtual void SetName(const std::string& name) { m_name = name; }

    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    TComponent* Components(int index) const {
        return m_components.at(static_cast<std::size_t>(index));
    }
    // The owned component of that name, or nullptr.
    TComponent* FindComponent(const std::string& name) const;

private:
    TComponent* m_owner{nullptr};
    std::string m_name;
    std::vector<TComponent*> m_components;
};
