# Quillmar's match frame rebuilt from the scene file the game's bench writes
# (QUILLMAR_BENCH_SCENE): the same meshes, camera, light, floor shadows, blob shadows,
# aim line and overlay UI, with the 200 units running and pushing on a scripted motion.
# Times single frames uncapped and prints their median and 99th percentile.
#
# Arguments after "--": scene=FILE frames=N warmup=N shot=FILE.png, and to take parts
# away: motion=shader (the default: the units move on the GPU, Unit.shader), motion=script
# (moved here, a transform per part per frame), motion=physics (as our bench does: every
# unit a rigid body of the physics engine, stepped 50 times a second and pushing towards
# the wall, its parts placed on the body each frame, the limbs moved by Unit.shader),
# motion=none; shadows=0; ui=0.
extends Spatial

var frames_wanted = 1000
var warmup = 120
var shot_path = ""
var times = []
var last_usec = 0
var frame = 0
var clock = 0.0
var motion = "shader"
var shadows = true
var args_ui = true

# One entry per group of unit parts that share a mesh and a look:
# {mm: MultiMesh, parts: [[unit index, local Transform, kind]]}
var unit_groups = []
var unit_roots = []    # Transform of each unit as written
var unit_phase = []
var blob_mm = null
var blob_units = []    # unit index of each blob, -1 for none
var blob_base = []     # Transform of each blob
var unit_bodies = []   # with motion=physics: each unit's RigidBody


func _ready():
	var args = {}
	for a in OS.get_cmdline_args():
		var kv = a.split("=", true, 1)
		if kv.size() == 2:
			args[kv[0]] = kv[1]
	frames_wanted = int(args.get("frames", "1000"))
	warmup = int(args.get("warmup", "120"))
	shot_path = args.get("shot", "")
	motion = args.get("motion", "shader")
	shadows = args.get("shadows", "1") != "0"
	args_ui = args.get("ui", "1") != "0"
	var f = File.new()
	if f.open(args.get("scene", ""), File.READ) != OK:
		printerr("no scene file: pass scene=FILE (the game's bench writes it)")
		get_tree().quit(2)
		return
	var parsed = JSON.parse(f.get_as_text())
	f.close()
	if parsed.error != OK:
		printerr("the scene file is not JSON: ", parsed.error_string)
		get_tree().quit(2)
		return
	build(parsed.result)
	# A frame is timed from one drawn frame to the next, whichever thread draws them.
	VisualServer.connect("frame_post_draw", self, "_on_frame_drawn")
	last_usec = OS.get_ticks_usec()


func xform(m):
	return Transform(Vector3(m[0], m[1], m[2]), Vector3(m[3], m[4], m[5]), Vector3(m[6], m[7], m[8]),
			Vector3(m[9], m[10], m[11]))


func col(c):
	return Color(c[0], c[1], c[2], c[3])


func make_mesh(m):
	var pos = PoolVector3Array()
	var nrm = PoolVector3Array()
	var cols = PoolColorArray()
	var idx = PoolIntArray()
	var p = m["positions"]
	var n = m["normals"]
	var c = m["colors"]
	for i in range(0, p.size(), 3):
		pos.append(Vector3(p[i], p[i + 1], p[i + 2]))
	for i in range(0, n.size(), 3):
		nrm.append(Vector3(n[i], n[i + 1], n[i + 2]))
	for i in range(0, c.size(), 4):
		cols.append(Color(c[i], c[i + 1], c[i + 2], c[i + 3]))
	if cols.size() != pos.size():
		cols = PoolColorArray()
		for i in range(pos.size()):
			cols.append(Color(1, 1, 1, 1))
	for i in m["indices"]:
		idx.append(int(i))
	var arrays = []
	arrays.resize(Mesh.ARRAY_MAX)
	arrays[Mesh.ARRAY_VERTEX] = pos
	if nrm.size() == pos.size():
		arrays[Mesh.ARRAY_NORMAL] = nrm
	arrays[Mesh.ARRAY_COLOR] = cols
	arrays[Mesh.ARRAY_INDEX] = idx
	var mesh = ArrayMesh.new()
	mesh.add_surface_from_arrays(Mesh.PRIMITIVE_TRIANGLES, arrays)
	return mesh


var materials = {}
var pictures = {}


func picture(path):
	if path == "":
		return null
	if pictures.has(path):
		return pictures[path]
	var img = Image.new()
	var tex = null
	if img.load(path) == OK:
		tex = ImageTexture.new()
		tex.create_from_image(img, Texture.FLAG_FILTER)
	pictures[path] = tex
	return tex


# The game's look: vertex colour times the material colour, lit per vertex by one
# directional light plus ambient, a soft highlight by glossiness; unlit ones as they are.
func material(r, unit):
	var key = str(r["color"]) + str(r["unlit"]) + str(r["gloss"]) + r["texture"] + str(unit) + str(r["receiveShadows"])
	if materials.has(key):
		return materials[key]
	var m = SpatialMaterial.new()
	m.vertex_color_use_as_albedo = true
	m.vertex_color_is_srgb = true
	m.albedo_color = col(r["color"])
	m.flags_vertex_lighting = true
	m.flags_unshaded = r["unlit"]
	m.metallic = 0.0
	m.roughness = 1.0 - 0.8 * r["gloss"]
	m.metallic_specular = 0.5 * r["gloss"]
	var tex = picture(r["texture"])
	if tex != null:
		m.albedo_texture = tex
	if r["color"][3] < 0.999:
		m.flags_transparent = true
	# A unit stands above the floor; the floor shadows fall on the floor only.
	if unit or not r["receiveShadows"]:
		m.flags_do_not_receive_shadows = true
	materials[key] = m
	return m


func build(d):
	var cam = Camera.new()
	cam.transform = xform(d["camera"]["matrix"])
	cam.fov = d["camera"]["fov"]
	cam.near = d["camera"]["near"]
	cam.far = d["camera"]["far"]
	cam.keep_aspect = Camera.KEEP_HEIGHT
	add_child(cam)
	cam.make_current()

	var env = Environment.new()
	env.background_mode = Environment.BG_COLOR
	env.background_color = col(d["camera"]["background"])
	env.ambient_light_color = col(d["light"]["ambient"])
	env.ambient_light_energy = 1.0
	env.ambient_light_sky_contribution = 0.0
	env.tonemap_mode = Environment.TONE_MAPPER_LINEAR
	var we = WorldEnvironment.new()
	we.environment = env
	add_child(we)

	var light = DirectionalLight.new()
	var lc = d["light"]["color"]
	light.light_color = Color(lc[0], lc[1], lc[2])
	light.light_energy = 1.0
	light.shadow_enabled = shadows
	# The game darkens shadowed floor to `shade` of its lit colour; here the shadow keeps
	# the ambient and that much of the light.
	var s = d["light"]["shade"]
	light.shadow_color = Color(s * 0.6, s * 0.6, s * 0.6)
	light.directional_shadow_mode = DirectionalLight.SHADOW_ORTHOGONAL
	light.directional_shadow_max_distance = 60.0
	light.directional_shadow_normal_bias = 0.2
	light.shadow_bias = 0.05
	add_child(light)
	var dir = d["light"]["direction"]
	light.look_at_from_position(Vector3.ZERO, Vector3(dir[0], dir[1], dir[2]), Vector3(0, 0, 1))

	var meshes = []
	for m in d["meshes"]:
		meshes.append(make_mesh(m))

	# Units by their root; their parts by mesh and look.
	var unit_index = {}
	var groups = {}
	for r in d["renderers"]:
		if not r.has("unit"):
			var mi = MeshInstance.new()
			mi.mesh = meshes[int(r["mesh"])]
			mi.material_override = material(r, false)
			mi.transform = xform(r["matrix"])
			mi.cast_shadow = GeometryInstance.SHADOW_CASTING_SETTING_ON if (r["castShadows"] and not r["unlit"]) else GeometryInstance.SHADOW_CASTING_SETTING_OFF
			add_child(mi)
			continue
		var u = int(r["unit"])
		if not unit_index.has(u):
			unit_index[u] = unit_roots.size()
			unit_roots.append(xform(r["unitMatrix"]))
			unit_phase.append(randf() * 6.28)
		var ui = unit_index[u]
		var key = str(r["mesh"]) + "/" + str(r["color"])
		if not groups.has(key):
			var mat = unit_shader_material(r) if motion in ["shader", "physics"] else material(r, true)
			groups[key] = {"mesh": meshes[int(r["mesh"])], "mat": mat, "parts": []}
		var local = unit_roots[ui].affine_inverse() * xform(r["matrix"])
		var kind = 0
		var name = r["object"]
		if name.begins_with("Arm"):
			kind = 1 if name == "ArmR" else 2
		elif name.begins_with("Foot"):
			kind = 3 if name == "FootR" else 4
		groups[key]["parts"].append([ui, local, kind])
	for key in groups:
		var g = groups[key]
		var mm = MultiMesh.new()
		mm.transform_format = MultiMesh.TRANSFORM_3D
		mm.custom_data_format = MultiMesh.CUSTOM_DATA_FLOAT
		mm.mesh = g["mesh"]
		mm.instance_count = g["parts"].size()
		for k in range(g["parts"].size()):
			var p = g["parts"][k]
			var fwd = unit_roots[p[0]].basis.z
			mm.set_instance_transform(k, unit_roots[p[0]] * p[1])
			mm.set_instance_custom_data(k, Color(unit_phase[p[0]], p[2], fwd.x, fwd.z))
		var mmi = MultiMeshInstance.new()
		mmi.multimesh = mm
		mmi.material_override = g["mat"]
		mmi.cast_shadow = GeometryInstance.SHADOW_CASTING_SETTING_OFF
		add_child(mmi)
		unit_groups.append({"mm": mm, "parts": g["parts"]})

	if motion == "physics":
		build_physics(d)

	# Blob shadows: a hexagon fading from the middle to its rim, as the game's.
	var disc = SurfaceTool.new()
	disc.begin(Mesh.PRIMITIVE_TRIANGLES)
	for i in range(6):
		var a0 = TAU * (i + 0.5) / 6.0
		var a1 = TAU * (i + 1.5) / 6.0
		disc.add_color(Color(0, 0, 0, 1))
		disc.add_vertex(Vector3.ZERO)
		disc.add_color(Color(0, 0, 0, 0))
		disc.add_vertex(Vector3(cos(a1), 0, -sin(a1)))
		disc.add_color(Color(0, 0, 0, 0))
		disc.add_vertex(Vector3(cos(a0), 0, -sin(a0)))
	var blob_mat = null
	if motion in ["shader", "physics"]:
		blob_mat = ShaderMaterial.new()
		blob_mat.shader = preload("res://Blob.shader")
	else:
		blob_mat = SpatialMaterial.new()
		blob_mat.flags_unshaded = true
		blob_mat.flags_transparent = true
		blob_mat.vertex_color_use_as_albedo = true
		blob_mat.params_cull_mode = SpatialMaterial.CULL_DISABLED
		blob_mat.flags_do_not_receive_shadows = true
	blob_mm = MultiMesh.new()
	blob_mm.transform_format = MultiMesh.TRANSFORM_3D
	blob_mm.color_format = MultiMesh.COLOR_FLOAT
	blob_mm.custom_data_format = MultiMesh.CUSTOM_DATA_FLOAT
	blob_mm.mesh = disc.commit()
	blob_mm.instance_count = d["blobs"].size()
	for i in range(d["blobs"].size()):
		var b = d["blobs"][i]
		var p = b["position"]
		var rad = b["radius"]
		blob_base.append(Transform(Basis().scaled(Vector3(rad, 1, rad)), Vector3(p[0], b["ground"] + 0.01, p[2])))
		blob_units.append(unit_index.get(int(b["unit"]), -1))
		blob_mm.set_instance_color(i, Color(1, 1, 1, b["opacity"]))
		blob_mm.set_instance_transform(i, blob_base[i])
		var bu = blob_units[i]
		var bf = unit_roots[bu].basis.z if bu >= 0 else Vector3.ZERO
		blob_mm.set_instance_custom_data(i, Color(unit_phase[bu] if bu >= 0 else 0.0, 0, bf.x, bf.z))
	var bmi = MultiMeshInstance.new()
	bmi.multimesh = blob_mm
	bmi.material_override = blob_mat
	bmi.cast_shadow = GeometryInstance.SHADOW_CASTING_SETTING_OFF
	add_child(bmi)

	build_lines(d["lines"], cam.transform.origin)
	if args_ui:
		build_ui(d["ui"])


# The field's solid parts as static boxes, the units as upright capsules that a steady
# force pushes towards the wall, damped to a walk.
func build_physics(d):
	var wall_z = 0.0
	for r in d["renderers"]:
		if not r["object"] in ["Ground", "RailLeft", "RailRight", "CenterWall"]:
			continue
		var p = d["meshes"][int(r["mesh"])]["positions"]
		var lo = Vector3(p[0], p[1], p[2])
		var hi = lo
		for i in range(0, p.size(), 3):
			var v = Vector3(p[i], p[i + 1], p[i + 2])
			lo = Vector3(min(lo.x, v.x), min(lo.y, v.y), min(lo.z, v.z))
			hi = Vector3(max(hi.x, v.x), max(hi.y, v.y), max(hi.z, v.z))
		var body = StaticBody.new()
		body.transform = xform(r["matrix"])
		var shape = CollisionShape.new()
		shape.shape = BoxShape.new()
		shape.shape.extents = (hi - lo) * 0.5
		shape.transform.origin = (hi + lo) * 0.5
		body.add_child(shape)
		add_child(body)
		if r["object"] == "CenterWall":
			wall_z = body.transform.origin.z
	# Slimmer than the game's units, which are written packed tighter than their own
	# capsules: these start apart and close up, instead of bursting out of the crowd.
	var capsule = CapsuleShape.new()
	capsule.radius = 0.24
	capsule.height = 0.9 * 1.2 - 2 * 0.24
	for i in range(unit_roots.size()):
		var body = RigidBody.new()
		body.mode = RigidBody.MODE_CHARACTER
		body.mass = 1.0
		body.linear_damp = 0.6
		body.friction = 0.08
		var shape = CollisionShape.new()
		shape.shape = capsule
		shape.rotation_degrees = Vector3(90, 0, 0)
		shape.translation = Vector3(0, 0.9 * 1.2 * 0.5, 0)
		body.add_child(shape)
		body.transform = Transform(Basis(), unit_roots[i].origin + Vector3(0, 0.01, 0))
		add_child(body)
		var toward = 1.0 if wall_z > unit_roots[i].origin.z else -1.0
		body.add_central_force(Vector3(0, 0, toward * 3.0))
		unit_bodies.append(body)


# Each part on its unit's body, as the bodies stand after the last physics step.
func follow_bodies():
	var roots = []
	for i in range(unit_bodies.size()):
		roots.append(Transform(unit_roots[i].basis, unit_bodies[i].global_transform.origin - Vector3(0, 0.01, 0)))
	for g in unit_groups:
		var mm = g["mm"]
		var parts = g["parts"]
		for k in range(parts.size()):
			var p = parts[k]
			mm.set_instance_transform(k, roots[p[0]] * p[1])
	for i in range(blob_base.size()):
		var ui = blob_units[i]
		if ui >= 0:
			var b = blob_base[i]
			var o = roots[ui].origin
			blob_mm.set_instance_transform(i, Transform(b.basis, Vector3(o.x, b.origin.y, o.z)))


func unit_shader_material(r):
	var m = ShaderMaterial.new()
	m.shader = preload("res://Unit.shader")
	m.set_shader_param("albedo", col(r["color"]))
	m.set_shader_param("roughness", 1.0 - 0.8 * r["gloss"])
	m.set_shader_param("specular", 0.5 * r["gloss"])
	return m


# The aim line: a strip turned towards the camera, widths and colours blended along it.
func build_lines(lines, eye):
	for l in lines:
		var pts = []
		for p in l["points"]:
			pts.append(Vector3(p[0], p[1], p[2]))
		var n = pts.size()
		var along = [0.0]
		for i in range(1, n):
			along.append(along[i - 1] + pts[i].distance_to(pts[i - 1]))
		var total = along[n - 1] if along[n - 1] > 0 else 1.0
		var c0 = col(l["startColor"])
		var c1 = col(l["endColor"])
		var st = SurfaceTool.new()
		st.begin(Mesh.PRIMITIVE_TRIANGLES)
		var left = []
		var right = []
		var cs = []
		for i in range(n):
			var tangent = (pts[min(i + 1, n - 1)] - pts[max(i - 1, 0)]).normalized()
			var side = tangent.cross((eye - pts[i]).normalized()).normalized()
			var t = along[i] / total
			var w = (l["startWidth"] + (l["endWidth"] - l["startWidth"]) * t) * 0.5
			left.append(pts[i] - side * w)
			right.append(pts[i] + side * w)
			cs.append(c0.linear_interpolate(c1, t))
		for i in range(n - 1):
			for v in [[left[i], cs[i]], [right[i], cs[i]], [right[i + 1], cs[i + 1]],
					[left[i], cs[i]], [right[i + 1], cs[i + 1]], [left[i + 1], cs[i + 1]]]:
				st.add_color(v[1])
				st.add_vertex(v[0])
		var m = SpatialMaterial.new()
		m.flags_unshaded = true
		m.flags_transparent = true
		m.vertex_color_use_as_albedo = true
		m.vertex_color_is_srgb = true
		m.params_cull_mode = SpatialMaterial.CULL_DISABLED
		var mi = MeshInstance.new()
		mi.mesh = st.commit()
		mi.material_override = m
		mi.cast_shadow = GeometryInstance.SHADOW_CASTING_SETTING_OFF
		add_child(mi)


# The overlay UI on the 1080 x 1920 layout, scaled to the window.
func build_ui(items):
	var layer = CanvasLayer.new()
	add_child(layer)
	var root = Node2D.new()
	root.scale = Vector2.ONE * (get_viewport().size.y / 1920.0)
	layer.add_child(root)
	var fonts = {}
	for e in items:
		var c = e["corners"]
		var quad = PoolVector2Array([Vector2(c[0], c[1]), Vector2(c[2], c[3]), Vector2(c[4], c[5]), Vector2(c[6], c[7])])
		if e["kind"] == "image":
			var poly = Polygon2D.new()
			poly.polygon = quad
			poly.color = col(e["color"])
			var tex = picture(e["picture"])
			if tex != null:
				var w = tex.get_width()
				var h = tex.get_height()
				poly.texture = tex
				poly.uv = PoolVector2Array([Vector2(0, h), Vector2(w * e["u1"], h), Vector2(w * e["u1"], 0), Vector2(0, 0)])
			root.add_child(poly)
		else:
			var size = int(e["size"])
			var outline = int(round(e["outline"]))
			var fkey = str(size) + "/" + str(outline)
			if not fonts.has(fkey):
				var data = DynamicFontData.new()
				data.font_path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
				var font = DynamicFont.new()
				font.font_data = data
				font.size = size
				font.outline_size = outline
				fonts[fkey] = font
			var label = Label.new()
			label.add_font_override("font", fonts[fkey])
			label.add_color_override("font_color", col(e["color"]))
			label.add_color_override("font_outline_modulate", col(e["outlineColor"]))
			label.text = e["text"]
			var a = int(e["align"])
			label.align = [Label.ALIGN_LEFT, Label.ALIGN_CENTER, Label.ALIGN_RIGHT][a % 3]
			label.valign = [Label.VALIGN_TOP, Label.VALIGN_CENTER, Label.VALIGN_BOTTOM][a / 3]
			var lo = Vector2(min(c[0], c[4]), min(c[1], c[5]))
			var hi = Vector2(max(c[0], c[4]), max(c[1], c[5]))
			label.rect_position = lo
			label.rect_size = hi - lo
			root.add_child(label)


# Running and pushing: each unit leans into the wall and back, hops a little, swings its
# arms and steps its feet, each on a phase of its own.
func animate(t):
	var roots = []
	for i in range(unit_roots.size()):
		var ph = unit_phase[i] + t * 9.0
		var r = unit_roots[i]
		roots.append(Transform(r.basis, r.origin + r.basis.z * (0.08 * sin(ph)) + Vector3(0, 0.04 * abs(sin(ph)), 0)))
	for g in unit_groups:
		var mm = g["mm"]
		var parts = g["parts"]
		for k in range(parts.size()):
			var p = parts[k]
			var ui = p[0]
			var local = p[1]
			var kind = p[2]
			var ph = unit_phase[ui] + t * 9.0
			if kind == 1 or kind == 2:
				local = local * Transform(Basis(Vector3(1, 0, 0), 0.6 * sin(ph if kind == 1 else ph + PI)), Vector3.ZERO)
			elif kind == 3 or kind == 4:
				var q = ph if kind == 3 else ph + PI
				local = Transform(local.basis, local.origin + Vector3(0, 0.03 * max(sin(q), 0.0), 0.05 * cos(q)))
			mm.set_instance_transform(k, roots[ui] * local)
	for i in range(blob_base.size()):
		var b = blob_base[i]
		var ui = blob_units[i]
		if ui >= 0:
			var o = roots[ui].origin
			b = Transform(b.basis, Vector3(o.x, b.origin.y, o.z))
		blob_mm.set_instance_transform(i, b)


func _process(_delta):
	clock += 1.0 / 60.0
	if motion == "script":
		animate(clock)
	elif motion == "physics":
		follow_bodies()


func _on_frame_drawn():
	var now = OS.get_ticks_usec()
	if frame > warmup:
		times.append((now - last_usec) / 1000.0)
	last_usec = now
	frame += 1
	if times.size() == frames_wanted:
		call_deferred("finish")


func finish():
	set_process(false)
	VisualServer.disconnect("frame_post_draw", self, "_on_frame_drawn")
	times.sort()
	var median = times[times.size() / 2]
	var p99 = times[min(times.size() - 1, times.size() * 99 / 100)]
	print("godot driver=%s frames=%d median_ms=%.3f p99_ms=%.3f" % [OS.get_current_video_driver(), times.size(), median, p99])
	if shot_path != "":
		var img = get_viewport().get_texture().get_data()
		img.flip_y()
		img.save_png(shot_path)
	get_tree().quit(0)
