#pragma once
// The message bus: synchronous, one per run, owned by Game.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/game_msg.h"

namespace sp {

class MsgManager {
 public:
  // A handler bound to its owner. Equal when owner and handler are the same, so a listener can
  // remove itself with a freshly bound callback.
  class Callback {
   public:
    template <class T>
    static Callback Bind(T* owner, void (T::*handler)(const GameMsg&)) {
      static_assert(sizeof(handler) <= sizeof(m_handler));
      Callback c;
      c.m_owner = owner;
      c.m_handlerSize = sizeof(handler);
      std::memcpy(c.m_handler, &handler, sizeof(handler));
      c.m_call = [owner, handler](const GameMsg& m) { (owner->*handler)(m); };
      return c;
    }
    bool operator==(const Callback& o) const {
      return m_owner == o.m_owner && m_handlerSize == o.m_handlerSize && std::memcmp(m_handler, o.m_handler, m_handlerSize) == 0;
    }
    void operator()(const GameMsg& msg) const { m_call(msg); }

   private:
    const void* m_owner{nullptr};
    unsigned char m_handler[16]{};
    size_t m_handlerSize{0};
    std::function<void(const GameMsg&)> m_call;
  };

  MsgManager();

  void Add(const std::string& msgType, const Callback& callback);     // appended, duplicates allowed
  void Remove(const std::string& msgType, const Callback& callback);  // the earliest equal registration
  void Send(const GameMsg& msg);  // later registrations are called first
  void Destroy();                 // drops the whole table; the bus does nothing afterwards

  size_t ListenerCount(const std::string& msgType) const;
  bool HasList(const std::string& msgType) const;

 private:
  std::unique_ptr<std::unordered_map<std::string, std::vector<Callback>>> listenerDic;
};

}  // namespace sp
