/*
 * Keeps a tablet worksheet's description both as JSON and as rendered bytes; setDescription
 * replaces the two together, so they agree.
 */
#include "ZaptZadozudev.h"

namespace JXV::conveya {

ZaptZadozudev::ZaptZadozudev(const std::string& id) : m_id(id) {}

void ZaptZadozudev::setDescription(const nlohmann::ordered_json& description)
{
    m_description = description;
    const std::string text = m_description.dump();
    m_descriptionBlob = std::make_shared<QByteArray>(text.data(), static_cast<int>(text.size()));
}

} // namespace JXV::conveya
