// The print shop's bindings and payment methods, carried by number.
#pragma once

#include <QString>

#include <cstdint>

namespace JXV::printery {

// The binding of a printed workbook, sent as its number. The service may report other numbers; they are
// carried through unchanged.
enum class BindingType : std::int32_t
{
    None = 0,
    Stapling = 1,
    SpiralWireO = 2,
    SpiralCoil = 3
};

// The service's number of one order; -1 is no order.
using OrderId = std::int32_t;
inline constexpr OrderId kNoOrder = -1;

// How the teacher pays; the numbers are agreed between the host's dialogs and the service.
enum class PaymentMethod : std::int32_t
{
};

// "Stapling", "Spiral (Wire-O)", "Spiral (Coil)"; empty for any other binding.
inline QString bindingName(BindingType binding)
{
    switch (binding) {
    case BindingType::Stapling:
        return QStringLiteral("Stapling");
    case BindingType::SpiralWireO:
        return QStringLiteral("Spiral (Wire-O)");
    case BindingType::SpiralCoil:
        return QStringLiteral("Spiral (Coil)");
    case BindingType::None:
        break;
    }
    return {};
}

} // namespace JXV::printery
