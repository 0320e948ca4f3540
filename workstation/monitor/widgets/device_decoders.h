#pragma once
// The decoders of device replies, added to the reply dispatcher: identity
// replies to monitoring windows, the error relays, the controller clock,
// manual telegrams, the expansion-card map and the front panel.
namespace tavo::monitor {

class DeviceViews;
class MonitorHost;
class MonitorReplyDispatcher;

void AddDeviceDecoders(MonitorReplyDispatcher& dispatcher, MonitorHost& host, DeviceViews& views);

}  // namespace tavo::monitor
