// ZadozudevDataModel_01_06, the generations 1.6 to 1.19: the structure ("qv2.mvd") as bytes.
#pragma once

#include <Transfold/ZadozudevDataModel.h>

#include <QByteArray>

namespace JXV::Zadozudev::Migration {

// The generations 1.6 to 1.19: the structure ("qv2.mvd") as bytes.
class ZadozudevDataModel_01_06 : public ZadozudevDataModel<QByteArray>
{
public:
    using ZadozudevDataModel::ZadozudevDataModel;
};

} // namespace JXV::Zadozudev::Migration
