/*
 * Defines the type ID strings that tell scene events apart, for items, audio players, the camera
 * and the browser. As std::string statics, they should not be read by initialisers of statics in
 * other source files.
 */
#include <Kinetra/scene/SceneEvents.h>

namespace JXV::Kinetra {

const std::string RelBoundsItemEvent::EVENT_TYPE_ID = "itemEvent_relBounds";
const std::string RelTrafoItemEvent::EVENT_TYPE_ID = "itemEvent_relTrafo";
const std::string VisibilityFlagItemEvent::EVENT_TYPE_ID = "itemEvent_visibilityFlag";
const std::string ZItemEvent::EVENT_TYPE_ID = "itemEvent_z";
const std::string StateAudioPlayerEvent::EVENT_TYPE_ID = "audioPlayerEvent_state";
const std::string ProgressAudioPlayerEvent::EVENT_TYPE_ID = "audioPlayerEvent_progress";
const std::string ActivePageCameraEvent::EVENT_TYPE_ID = "cameraEvent_activePage";
const std::string OpenBrowserEvent::EVENT_TYPE_ID = "browserEvent_open";

} // namespace JXV::Kinetra
