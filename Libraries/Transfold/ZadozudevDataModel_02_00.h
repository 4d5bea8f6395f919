// ZadozudevDataModel_02_00, generation 2.0: the structure ("structure.json") as a JSON object.
#pragma once

#include <Transfold/ZadozudevDataModel.h>

namespace JXV::Zadozudev::Migration {

// Generation 2.0: the structure ("structure.json") as a JSON object.
class ZadozudevDataModel_02_00 : public ZadozudevDataModel<QJsonObject>
{
public:
    using ZadozudevDataModel::ZadozudevDataModel;
};

} // namespace JXV::Zadozudev::Migration
