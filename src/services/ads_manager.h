#pragma once
// Owner of everything that touches advertising. The consent flow and the ad formats come with
// the ads work; for now it keeps the frame countdown and accepts the level flow's requests.
namespace sp {

class AdsManager {
 public:
  static AdsManager& instance();  // made on first use, never released

  void Init(bool isAuthorized);
  void OnAppActive(bool pause);  // pause: true when the app goes to the background
  void Update();                 // the frame countdown after a full-screen ad
  void LoadIad();

  int adState{0};
  bool isInit{false};
};

}  // namespace sp
