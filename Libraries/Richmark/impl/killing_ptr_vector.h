#pragma once

#include <memory>
#include <vector>

// A growable array that owns the elements its pointers point to.
template <typename T>
class killing_ptr_vector
{
public:
    killing_ptr_vector() = default;
    killing_ptr_vector(const killing_ptr_vector&) = delete;
    killing_ptr_vector& operator=(const killing_ptr_vector&) = delete;

    // Takes ownership.
    void push_back(T* element) { m_elements.emplace_back(element); }
    T* operator[](size_t index) const { return m_elements[index].get(); }
    size_t size() const { return m_elements.size(); }
    bool empty() const { return m_elements.empty(); }

private:
    std::vector<std::unique_ptr<T>> m_elements;
};
