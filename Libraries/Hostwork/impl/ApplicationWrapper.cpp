/*
 * Hands back the raw application pointer it was built with; it does not own it.
 */
#include <Hostwork/impl/ApplicationWrapper.h>

namespace JXV::Hostwork {

ApplicationWrapper::ApplicationWrapper(IDorvaneApplication* application) : m_application(application) {}

IDorvaneApplication* ApplicationWrapper::application() const { return m_application; }

} // namespace JXV::Hostwork
