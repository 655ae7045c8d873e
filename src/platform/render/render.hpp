#pragma once
// The render-data module: what the renderer reads, plain enough to build and test headless.
// Nothing here draws; the desktop renderer draws the RenderFrame that RenderGather fills.
//
//   RenderFrame, MeshDraw, ...   render_frame.hpp     the drawable result of one frame
//   Material (asset)             material.hpp         shared main colour + named colour/float
//                                                     properties; recolour in place
//   MeshRenderer                 mesh_renderer.hpp    a primitive (Box, Sphere, Cylinder, Capsule,
//                                                     Plane, Quad) + materials; Get/SetMaterial
//   SpriteRenderer               sprite_renderer.hpp  flat quad, Color (opacity = a), Shape;
//                                                     Get/SetAlpha for opacity tweens
//   ParticleEffect               particle_effect.hpp  Play / Stop / IsPlaying; the object's
//                                                     active flag switches it
//   TextLabel3D                  text_label_3d.hpp    Text, Size, Color; faces the camera
//   RenderSettings               render_settings.hpp  fog colour/start/end, sky material, sun
//   Camera                       camera.hpp           lens; takes the virtual camera in LateUpdate
//   VirtualCamera, CameraNoise   virtual_camera.hpp   Follow/LookAt chase with damping; noise with
//                                                     AmplitudeGain and FrequencyGain
//   GatherScene, RenderGather    render_gather.hpp    fills a RenderFrame each render phase
//
// Ownership: materials belong to the World's AssetStore and are shared by every renderer that
// names them; components belong to their objects. Everything holds others through Ref<T>, so a
// destroyed target (a follow target, a material) reads empty and is skipped.

#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_effect.hpp"
#include "platform/render/render_frame.hpp"
#include "platform/render/render_gather.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"
#include "platform/render/virtual_camera.hpp"
