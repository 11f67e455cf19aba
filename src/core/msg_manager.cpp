#include "core/msg_manager.h"

#include <algorithm>

namespace sp {

MsgManager::MsgManager() : listenerDic(std::make_unique<std::unordered_map<std::string, std::vector<Callback>>>()) {}

void MsgManager::Add(const std::string& msgType, const Callback& callback) {
  if (!listenerDic) return;
  (*listenerDic)[msgType].push_back(callback);
}

void MsgManager::Remove(const std::string& msgType, const Callback& callback) {
  if (!listenerDic) return;
  auto it = listenerDic->find(msgType);
  if (it == listenerDic->end()) return;
  auto& list = it->second;
  auto at = std::find(list.begin(), list.end(), callback);
  if (at != list.end()) list.erase(at);
}

void MsgManager::Send(const GameMsg& msg) {
  if (!listenerDic || !listenerDic->contains(msg.type)) return;
  // Walk the live list from the end: a listener added during the walk lies past the start and
  // waits for the next send; one that removes itself does not disturb those before it.
  long i = long((*listenerDic)[msg.type].size()) - 1;
  for (; i >= 0; --i) {
    if (!listenerDic) return;
    auto it = listenerDic->find(msg.type);
    if (it == listenerDic->end()) return;
    if (size_t(i) >= it->second.size()) continue;
    const Callback cb = it->second[size_t(i)];
    cb(msg);
  }
}

void MsgManager::Destroy() {
  if (!listenerDic) return;
  for (auto& [type, list] : *listenerDic) list.clear();
  listenerDic.reset();
}

size_t MsgManager::ListenerCount(const std::string& msgType) const {
  if (!listenerDic) return 0;
  auto it = listenerDic->find(msgType);
  return it == listenerDic->end() ? 0 : it->second.size();
}

bool MsgManager::HasList(const std::string& msgType) const { return listenerDic && listenerDic->contains(msgType); }

}  // namespace sp
